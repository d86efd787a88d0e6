#pragma once

#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

#include "data/Database.h"
#include "platform/PrinterCollection.h"

namespace talbreno::qt {

// The utility object of a control on a Qt form: the printer choice is a modal dialog listing
// the printer collection, and day numbers are those of the embedded database.
class QtUtility : public Utility {
 public:
  // printers is held weakly: it belongs to the platform, which may be gone before the run
  // state lets go of its utility. parent is the widget the dialog is centred on.
  QtUtility(std::weak_ptr<const platform::PrinterCollection> printers, QWidget* parent);

  // The index of the printer the user chose, or "-1" when the dialog is cancelled. A text
  // that is not empty replaces the dialog's prompt. A file printer whose file exists already
  // is chosen only when the user says to replace the file: "-1" otherwise, and the run bills
  // nothing.
  std::string ChoosePrinter(const std::string& text) override;
  std::string DateToNumber(const std::string& date) override;

 private:
  std::weak_ptr<const platform::PrinterCollection> printers_;
  QPointer<QWidget> parent_;
};

}  // namespace talbreno::qt
