/*
 * Adapts the command line to Platform. Printer choice and drawing go to the shared printer
 * collection, and a message box becomes one line on the error stream. Each CreateUtility call
 * makes a new ConsoleUtility.
 */
#include "app/ConsolePlatform.h"

#include "app/ConsoleUtility.h"
#include "platform/SystemUserName.h"

namespace talbreno::app {

ConsolePlatform::ConsolePlatform(platform::PrinterCollection& printers, Console& console,
                                 std::optional<std::int16_t> chosen,
                                 ConsoleUtility::ChoiceCheck checkChoice)
    : printers_(printers),
      console_(console),
      chosen_(chosen),
      checkChoice_(std::move(checkChoice)) {}

void ConsolePlatform::SetCurrentPrinter(std::int16_t index) {
  printers_.SetCurrent(index);
}

void ConsolePlatform::MsgBox(const std::string& text, const std::string& title) {
  console_.err << title << ": " << text << "\n";
}

std::string ConsolePlatform::UserName() {
  return platform::SystemUserName();
}

std::shared_ptr<Utility> ConsolePlatform::CreateUtility() {
  // The utility receives the printer names and the current index as they are at this call. A later
  // SetCurrentPrinter does not change a utility made earlier.
  return std::make_shared<ConsoleUtility>(printers_.Names(), printers_.CurrentIndex(), chosen_,
                                          console_, checkChoice_);
}

}  // namespace talbreno::app
