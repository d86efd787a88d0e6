#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control/Platform.h"
#include "tests/support/RecordingSurface.h"

namespace talbreno::testing {

// A platform whose printers are recording surfaces and whose user answers as scripted. Every
// call is logged in order, in a few words ("ChoosePrinter", "MousePointer 11", ...).
class ScriptedPlatform : public Platform {
 public:
  // The printers' device names, in collection order; printer 0 starts as the current one.
  explicit ScriptedPlatform(std::vector<std::string> printers = {"PDF", "Laser", "Jet"});

  std::vector<std::string> Printers() const override;
  void SetCurrentPrinter(std::int16_t index) override;
  PrintSurface& Printer() override { return *printers_.at(current_); }
  void SetMousePointer(std::int16_t pointer) override;
  void SetControlEnabled(bool enabled) override;
  void DoEvents() override { log.push_back("DoEvents"); }
  void MsgBox(const std::string& text, const std::string& title) override;
  std::string UserName() override { return userName; }
  std::shared_ptr<Utility> CreateUtility() override;

  RecordingSurface& Surface(std::size_t index) { return *printers_.at(index); }
  std::size_t CurrentIndex() const { return current_; }

  // What the scripted user and system answer.
  std::string printerReply = "0";
  // When set, making any printer current fails with this message.
  std::string switchFailure;
  std::string userName = "user1";
  std::map<std::string, std::string> dayNumbers;  // DateToNumber answers by date
  std::vector<std::string> log;

 private:
  std::vector<std::unique_ptr<RecordingSurface>> printers_;
  std::size_t current_ = 0;
};

}  // namespace talbreno::testing
