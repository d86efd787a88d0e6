/*
 * Implements ModalScript's polling and the canned steps that tests queue on it. A 5 ms timer calls
 * Poll, which looks at the application's active modal widget. A newly seen window gets the next
 * queued step, or is closed and counted as unexpected when no step is left. A window still active
 * after kPollsBeforeClosing polls is closed and counted. The steps find the printer dialog's list
 * by its object name and its buttons by role.
 */
#include "tests/qt/ModalScript.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace talbreno::qt::testing {

ModalScript::ModalScript() {
  timer_.setInterval(5);
  connect(&timer_, &QTimer::timeout, this, &ModalScript::Poll);
  timer_.start();
}

void ModalScript::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) return;
  if (modal == last_) {
    // A step that failed to close its window would leave the test waiting for ever.
    if (++pollsOnLast_ == kPollsBeforeClosing) {
      // pollsOnLast_ goes on counting past the limit, so one stuck window is counted and closed
      // only once.
      ++unexpected_;
      modal->close();
    }
    return;
  }
  // last_ is a QPointer, so once a window is deleted it reads as null and cannot be mistaken for
  // the current one.
  last_ = modal;
  pollsOnLast_ = 0;
  if (steps_.empty()) {
    ++unexpected_;
    modal->close();
    return;
  }
  // The step is popped before it runs, so a modal that it opens in turn is answered by the
  // following step.
  Step step = std::move(steps_.front());
  steps_.pop_front();
  ++answered_;
  step(*modal);
}

ModalScript::Step ChoosePrinterRow(int row) {
  return [row](QWidget& modal) {
    modal.findChild<QListWidget*>("printers")->setCurrentRow(row);
    modal.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  };
}

ModalScript::Step ChoosePrinterNamed(const QString& name) {
  return [name](QWidget& modal) {
    const auto found = modal.findChild<QListWidget*>("printers")->findItems(name, Qt::MatchExactly);
    // When the name is missing, row -1 clears the selection and OK is still clicked, leaving it to
    // the dialog to handle no choice.
    ChoosePrinterRow(found.isEmpty() ? -1 : found.first()->listWidget()->row(found.first()))(modal);
  };
}

ModalScript::Step Cancel() {
  return [](QWidget& modal) { qobject_cast<QDialog*>(&modal)->reject(); };
}

ModalScript::Step ReplaceTheFile() {
  return [](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    // A failed ASSERT returns from this step only, but it still marks the test as failed.
    ASSERT_NE(box, nullptr) << modal.metaObject()->className();
    ASSERT_NE(box->button(QMessageBox::Yes), nullptr) << box->text().toStdString();
    box->button(QMessageBox::Yes)->click();
  };
}

}  // namespace talbreno::qt::testing
