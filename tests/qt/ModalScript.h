#pragma once

#include <deque>
#include <functional>

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace talbreno::qt::testing {

// Answers the modal windows that come up while a test runs, in order, each with the next step
// given. A modal window with no step left, or one still open 2 seconds after its step, is
// closed and counted, so that a test fails on it instead of waiting for ever for a user.
class ModalScript : public QObject {
 public:
  using Step = std::function<void(QWidget& modal)>;

  ModalScript();

  void Then(Step step) { steps_.push_back(std::move(step)); }
  int Answered() const { return answered_; }
  int Unexpected() const { return unexpected_; }

 private:
  void Poll();

  // 2 seconds of 5 ms polls.
  static constexpr int kPollsBeforeClosing = 400;

  QTimer timer_;
  std::deque<Step> steps_;
  QPointer<QWidget> last_;
  int pollsOnLast_ = 0;
  int answered_ = 0;
  int unexpected_ = 0;
};

// Steps for the printer choice dialog: choose the printer in row, or the one named name, or
// cancel.
ModalScript::Step ChoosePrinterRow(int row);
ModalScript::Step ChoosePrinterNamed(const QString& name);
ModalScript::Step Cancel();
// The question whether to replace a document file that exists: answers Yes.
ModalScript::Step ReplaceTheFile();

}  // namespace talbreno::qt::testing
