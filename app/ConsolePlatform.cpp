#include "app/ConsolePlatform.h"

#include "app/ConsoleUtility.h"
#include "platform/SystemUserName.h"

namespace talbreno::app {

ConsolePlatform::ConsolePlatform(platform::PrinterCollection& printers, Console& console,
                                 RunLog& log, std::optional<std::int16_t> chosen,
                                 ConsoleUtility::ChoiceCheck checkChoice)
    : printers_(printers),
      console_(console),
      log_(log),
      chosen_(chosen),
      checkChoice_(std::move(checkChoice)),
      surface_(printers, log) {}

void ConsolePlatform::SetCurrentPrinter(std::int16_t index) {
  printers_.SetCurrent(index);
  log_.printerChosen = true;
}

void ConsolePlatform::MsgBox(const std::string& text, const std::string& title) {
  console_.err << title << ": " << text << "\n";
  log_.messages.push_back(title + ": " + text);
}

std::string ConsolePlatform::UserName() {
  return platform::SystemUserName();
}

std::shared_ptr<Utility> ConsolePlatform::CreateUtility() {
  return std::make_shared<ConsoleUtility>(printers_.Names(), printers_.CurrentIndex(), chosen_,
                                          console_, checkChoice_);
}

}  // namespace talbreno::app
