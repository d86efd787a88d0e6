/*
 * Implements the test platform, where each call appends a short entry to log and its answers come
 * from public fields the test sets. The printers are recording surfaces that the platform owns.
 * CreateUtility hands out a utility that keeps a reference back to the platform. Its log entries
 * and answers therefore follow the platform's fields as they stand at each call, and the platform
 * must outlive the utility.
 */
#include "tests/support/ScriptedPlatform.h"

#include "base/Error.h"

namespace talbreno::testing {
namespace {

class ScriptedUtility : public Utility {
 public:
  explicit ScriptedUtility(ScriptedPlatform& platform) : platform_(platform) {}

  std::string ChoosePrinter(const std::string&) override {
    platform_.log.push_back("ChoosePrinter");
    return platform_.printerReply;
  }

  std::string DateToNumber(const std::string& date) override {
    platform_.log.push_back("DateToNumber " + date);
    auto found = platform_.dayNumbers.find(date);
    if (found == platform_.dayNumbers.end()) {
      // An unscripted date fails with kErrInvalidArgument rather than yielding a day number, so a
      // conversion the test did not plan for shows up as an error.
      throw Error(kErrInvalidArgument, "no scripted day number for " + date);
    }
    return found->second;
  }

 private:
  ScriptedPlatform& platform_;
};

}  // namespace

ScriptedPlatform::ScriptedPlatform(std::vector<std::string> printers) {
  for (std::string& name : printers) {
    printers_.push_back(std::make_unique<RecordingSurface>(std::move(name)));
  }
}

std::vector<std::string> ScriptedPlatform::Printers() const {
  std::vector<std::string> names;
  for (const auto& printer : printers_) names.push_back(printer->DeviceName());
  return names;
}

void ScriptedPlatform::SetCurrentPrinter(std::int16_t index) {
  // The call is logged before either check, so a failed switch still appears in log. On either
  // failure current_ keeps the previous printer.
  log.push_back("CurrentPrinter " + std::to_string(index));
  if (!switchFailure.empty()) throw Error(kErrUnexpected, switchFailure);
  if (index < 0 || static_cast<std::size_t>(index) >= printers_.size()) {
    throw Error(kErrInvalidArgument, "no printer at index " + std::to_string(index));
  }
  current_ = static_cast<std::size_t>(index);
}

void ScriptedPlatform::SetMousePointer(std::int16_t pointer) {
  log.push_back("MousePointer " + std::to_string(pointer));
}

void ScriptedPlatform::SetControlEnabled(bool enabled) {
  log.push_back(enabled ? "Enabled true" : "Enabled false");
}

void ScriptedPlatform::MsgBox(const std::string& text, const std::string& title) {
  log.push_back("MsgBox " + text + " | " + title);
}

std::shared_ptr<Utility> ScriptedPlatform::CreateUtility() {
  log.push_back("CreateUtility");
  return std::make_shared<ScriptedUtility>(*this);
}

}  // namespace talbreno::testing
