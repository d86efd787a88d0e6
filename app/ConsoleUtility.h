#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Console.h"
#include "data/Database.h"

namespace talbreno::app {

// The utility object of the command line. The printer is the one --printer named (resolved
// before the run); without it a person at a terminal picks one from a numbered menu, and a
// run without a terminal chooses none and says so. Day numbers are the embedded database's.
class ConsoleUtility : public Utility {
 public:
  ConsoleUtility(std::vector<std::string> printers, std::size_t defaultPrinter,
                 std::optional<std::int16_t> chosen, Console& console);

  std::string ChoosePrinter(const std::string& text) override;
  std::string DateToNumber(const std::string& date) override;

 private:
  std::string AskAtTerminal();

  std::vector<std::string> printers_;
  std::size_t defaultPrinter_;
  std::optional<std::int16_t> chosen_;
  Console& console_;
};

}  // namespace talbreno::app
