#pragma once

#include <memory>

#include <QString>

#include "qt/PreviewDocument.h"
#include "qt/QtPlatform.h"
#include "run/Host.h"
#include "run/Outcome.h"

class QWidget;

namespace talbreno::qt {

// What a run asks of the widget: where a printer writes, and, for a preview, the document the
// run draws into and the dialog that shows it and asks whether to print.
class WidgetHost : public run::Host {
 public:
  // platform and dialogParent must outlive the host.
  WidgetHost(QtPlatform& platform, QWidget& dialogParent)
      : platform_(platform), dialogParent_(dialogParent) {}

  // A call of Impression begins; reprint says whether its statements are billed already.
  void StartRun(bool reprint);

  std::string Destination(std::int16_t printer) const override;
  PrintSurface* PreviewSurface(std::int16_t printer) override;
  bool PrintsAfterPreview(const run::Outcome& previewed) override;

  // Whether the user cancelled at the preview.
  bool CancelledAtPreview() const { return cancelled_; }

 private:
  QtPlatform& platform_;
  QWidget& dialogParent_;
  bool reprint_ = false;
  std::unique_ptr<PreviewDocument> document_;
  bool cancelled_ = false;
};

// Where printer sends its statements: a file printer's file, whole, or the printer's name.
QString DestinationOf(const QtPlatform& platform, std::int16_t printer);

}  // namespace talbreno::qt
