#include "qt/RepeatedChoice.h"

#include "control/Variables.h"

namespace talbreno::qt {
namespace {

class ChosenPrinter : public Utility {
 public:
  ChosenPrinter(std::int16_t printer, std::shared_ptr<Utility> dates)
      : printer_(printer), dates_(std::move(dates)) {}

  // The prompt is ignored; for example, printer 3 gives "3".
  std::string ChoosePrinter(const std::string&) override { return std::to_string(printer_); }
  std::string DateToNumber(const std::string& date) override {
    // With no earlier utility to pass dates to, dates fail with the object-not-set error.
    if (!dates_) throw Error(kErrObjectNotSet, "TheUtility is not set (object is nothing)");
    return dates_->DateToNumber(date);
  }

 private:
  std::int16_t printer_;
  std::shared_ptr<Utility> dates_;
};

}  // namespace

RepeatedChoice::RepeatedChoice(std::int16_t printer) : asking_(Variables::TheUtility.shared()) {
  Variables::TheUtility = std::make_shared<ChosenPrinter>(printer, asking_);
}

RepeatedChoice::~RepeatedChoice() {
  // Restores the earlier utility even when it was empty.
  Variables::TheUtility = asking_;
}

}  // namespace talbreno::qt
