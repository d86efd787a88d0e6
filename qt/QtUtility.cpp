/*
 * Answers the run's printer choice with a dialog and converts dates through the database's day
 * numbers. ChoosePrinter briefly locks the collection to read the names and the current index,
 * then shows the dialog. It locks the collection again to find the chosen printer's file, and asks
 * before a run overwrites an existing one. The answer is the index as text, or "-1" when the user
 * cancels or declines.
 */
#include "qt/QtUtility.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <filesystem>

#include "base/Error.h"
#include "orbalink/Orbalink.h"
#include "qt/PrinterChoiceDialog.h"

namespace talbreno::qt {

QtUtility::QtUtility(std::weak_ptr<const platform::PrinterCollection> printers, QWidget* parent)
    : printers_(std::move(printers)), parent_(parent) {}

namespace {

// Whether the user lets the run replace the document file, which exists: no by default, as a
// document already there may be the only copy of statements sent to a fund.
bool MayReplace(const std::filesystem::path& file, QWidget* parent) {
  // Made absolute so that the question shows the full path.
  const QString path = QString::fromStdString(std::filesystem::absolute(file).string());
  return QMessageBox::question(
             parent, QCoreApplication::translate("talbreno::qt::QtUtility", "Replace the file?"),
             QCoreApplication::translate(
                 "talbreno::qt::QtUtility",
                 "%1 exists already. Replace it with the statements of this run?")
                 .arg(path),
             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace

std::string QtUtility::ChoosePrinter(const std::string& text) {
  QStringList names;
  int current = 0;
  {
    const auto printers = printers_.lock();
    if (!printers) {
      throw Error(kErrObjectNotSet, "ChoosePrinter: the control whose printers these were is gone");
    }
    for (const std::string& name : printers->Names()) names << QString::fromStdString(name);
    current = static_cast<int>(printers->CurrentIndex());
  }
  // An empty text gives a null prompt, so the dialog shows its own.
  const QString prompt = text.empty() ? QString() : QString::fromStdString(text);
  const int chosen = PrinterChoiceDialog::Choose(names, current, prompt, parent_);
  if (chosen < 0) return "-1";
  // The collection may be gone once the dialog closes; the file check is then skipped and the
  // index is returned as it is.
  const auto printers = printers_.lock();
  const auto file = printers ? printers->FileOf(static_cast<std::size_t>(chosen)) : std::nullopt;
  // With the error_code form, a path that cannot be checked counts as no file, without throwing.
  std::error_code error;
  if (file && *file != platform::kStandardOutput &&
      std::filesystem::is_regular_file(*file, error) && !MayReplace(*file, parent_)) {
    return "-1";
  }
  // For example, a chosen index of 2 gives "2".
  return std::to_string(chosen);
}

std::string QtUtility::DateToNumber(const std::string& date) {
  return orbalink::DateToDayNumber(date);
}

}  // namespace talbreno::qt
