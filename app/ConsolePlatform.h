#pragma once

#include <cstdint>
#include <optional>

#include "app/Console.h"
#include "app/ConsoleUtility.h"
#include "control/Platform.h"
#include "platform/PrinterCollection.h"

namespace talbreno::app {

// The platform of the command line: the printer collection (spooler queues and the two
// file printers), a message box that is one line on the error stream, the system's user
// name. There is no form: the cursor, the enabled state and event processing do nothing.
class ConsolePlatform : public Platform {
 public:
  // printers and console must outlive the platform. chosen is the printer that --printer
  // named, if any.
  ConsolePlatform(platform::PrinterCollection& printers, Console& console,
                  std::optional<std::int16_t> chosen,
                  ConsoleUtility::ChoiceCheck checkChoice = nullptr);

  std::vector<std::string> Printers() const override { return printers_.Names(); }
  void SetCurrentPrinter(std::int16_t index) override;
  PrintSurface& Printer() override { return printers_.Current(); }
  void SetMousePointer(std::int16_t) override {}
  void SetControlEnabled(bool) override {}
  void DoEvents() override {}
  void MsgBox(const std::string& text, const std::string& title) override;
  std::string UserName() override;
  std::shared_ptr<Utility> CreateUtility() override;

 private:
  platform::PrinterCollection& printers_;
  Console& console_;
  std::optional<std::int16_t> chosen_;
  ConsoleUtility::ChoiceCheck checkChoice_;
};

}  // namespace talbreno::app
