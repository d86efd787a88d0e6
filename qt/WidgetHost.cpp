/*
 * Links a run to the widget's printers and preview. StartRun clears the per-run state,
 * PreviewSurface opens a fresh preview document on the chosen printer, and PrintsAfterPreview asks
 * the dialog whether to print it, recording a cancel.
 */
#include "qt/WidgetHost.h"

#include <filesystem>

#include "qt/PreviewDialog.h"

namespace talbreno::qt {

QString DestinationOf(const QtPlatform& platform, std::int16_t printer) {
  const auto index = static_cast<std::size_t>(printer);
  // A file printer is named by its file, made absolute unless it is standard output; any other
  // printer by its list name, where at throws past the list's end.
  if (const auto file = platform.FileOf(index)) {
    return QString::fromStdString(*file == platform::kStandardOutput
                                      ? file->string()
                                      : std::filesystem::absolute(*file).string());
  }
  return QString::fromStdString(platform.Printers().at(index));
}

void WidgetHost::StartRun(bool reprint) {
  reprint_ = reprint;
  document_.reset();
  cancelled_ = false;
}

std::string WidgetHost::Destination(std::int16_t printer) const {
  return DestinationOf(platform_, printer).toStdString();
}

PrintSurface* WidgetHost::PreviewSurface(std::int16_t printer) {
  document_ = std::make_unique<PreviewDocument>();
  return &document_->Open(platform_.Printers().at(static_cast<std::size_t>(printer)));
}

bool WidgetHost::PrintsAfterPreview(const run::Outcome& previewed) {
  // No preview surface was opened this run, so there is nothing to show and nothing prints.
  if (!document_) return false;
  const PreviewDialog::Summary summary{previewed.statements, previewed.invoices, reprint_};
  const bool prints = PreviewDialog::ChoosesToPrint(*document_, summary, &dialogParent_);
  cancelled_ = !prints;
  return prints;
}

}  // namespace talbreno::qt
