#pragma once

#include <cstdint>
#include <functional>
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
  // Fails with a BadInput saying why the printer at an index cannot be taken (a file printer
  // whose file exists already); the menu then asks again.
  using ChoiceCheck = std::function<void(std::size_t index)>;

  ConsoleUtility(std::vector<std::string> printers, std::size_t defaultPrinter,
                 std::optional<std::int16_t> chosen, Console& console, ChoiceCheck check = nullptr);

  std::string ChoosePrinter(const std::string& text) override;
  std::string DateToNumber(const std::string& date) override;

 private:
  std::string AskAtTerminal();
  // The index an answer names (a number, a name, Enter for the default), or nothing after
  // saying why.
  std::optional<std::size_t> Answered(const std::string& answer);

  std::vector<std::string> printers_;
  std::size_t defaultPrinter_;
  std::optional<std::int16_t> chosen_;
  Console& console_;
  ChoiceCheck check_;
};

}  // namespace talbreno::app
