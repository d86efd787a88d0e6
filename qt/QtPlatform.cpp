/*
 * Carries out the platform's calls on Qt for a control widget. Printer calls go to a collection
 * built over the spooler. The mouse pointer becomes the application's override cursor, and
 * messages and event processing go to Qt. The collection is shared with the utility made by
 * CreateUtility, and the platform remembers that utility weakly so that its destructor can
 * withdraw it from Variables::TheUtility.
 */
#include "qt/QtPlatform.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "control/Variables.h"
#include "platform/SystemUserName.h"
#include "qt/MousePointer.h"
#include "qt/QtUtility.h"

namespace talbreno::qt {

QtPlatform::QtPlatform(QWidget& control, std::unique_ptr<platform::Spooler> spooler,
                       platform::PrinterSettings settings)
    : control_(control),
      spooler_(std::move(spooler)),
      printers_(std::make_shared<platform::PrinterCollection>(*spooler_, std::move(settings))) {}

QtPlatform::~QtPlatform() {
  RestoreCursor();
  const std::shared_ptr<Utility> utility = utility_.lock();
  // Clears the run state only while it still holds this platform's utility; any other utility set
  // since is left in place.
  if (utility && Variables::TheUtility == utility) Variables::TheUtility.reset();
}

std::vector<std::string> QtPlatform::Printers() const {
  return printers_->Names();
}

void QtPlatform::SetCurrentPrinter(std::int16_t index) {
  printers_->SetCurrent(index);
}

PrintSurface& QtPlatform::Printer() {
  return printers_->Current();
}

void QtPlatform::SetMousePointer(std::int16_t pointer) {
  if (pointer == kDefaultCursor) {
    RestoreCursor();
    return;
  }
  const Qt::CursorShape shape = CursorShape(pointer);
  // Qt stacks override cursors, so the cursor is changed rather than set again, and one restore
  // then undoes it.
  if (cursorOverridden_) {
    QApplication::changeOverrideCursor(shape);
  } else {
    QApplication::setOverrideCursor(shape);
    cursorOverridden_ = true;
  }
}

void QtPlatform::RestoreCursor() {
  // Without this guard, a restore with nothing set here could pop a cursor that something else
  // pushed.
  if (!cursorOverridden_) return;
  QApplication::restoreOverrideCursor();
  cursorOverridden_ = false;
}

void QtPlatform::SetControlEnabled(bool enabled) {
  control_.setEnabled(enabled);
}

void QtPlatform::DoEvents() {
  QCoreApplication::processEvents();
}

void QtPlatform::MsgBox(const std::string& text, const std::string& title) {
  QMessageBox::information(&control_, QString::fromStdString(title), QString::fromStdString(text),
                           QMessageBox::Ok);
}

std::string QtPlatform::UserName() {
  return platform::SystemUserName();
}

std::shared_ptr<Utility> QtPlatform::CreateUtility() {
  auto utility = std::make_shared<QtUtility>(printers_, &control_);
  utility_ = utility;
  return utility;
}

}  // namespace talbreno::qt
