#include "app/ConsoleUtility.h"

#include <charconv>

#include "app/Printers.h"
#include "orbalink/Orbalink.h"

namespace talbreno::app {
namespace {

constexpr const char* kNone = "-1";

// The index a menu answer names, or nothing.
std::optional<std::size_t> MenuIndex(const std::string& answer, std::size_t count) {
  std::size_t index = 0;
  const auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), index);
  if (answer.empty() || error != std::errc{} || end != answer.data() + answer.size() ||
      index >= count) {
    return std::nullopt;
  }
  return index;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

ConsoleUtility::ConsoleUtility(std::vector<std::string> printers, std::size_t defaultPrinter,
                               std::optional<std::int16_t> chosen, Console& console)
    : printers_(std::move(printers)),
      defaultPrinter_(defaultPrinter),
      chosen_(chosen),
      console_(console) {}

std::string ConsoleUtility::ChoosePrinter(const std::string&) {
  if (chosen_) return std::to_string(*chosen_);
  if (console_.interactive) return AskAtTerminal();
  console_.err << "talbreno: no printer chosen (no --printer and no terminal to ask at): "
                  "nothing is printed\n";
  return kNone;
}

std::string ConsoleUtility::DateToNumber(const std::string& date) {
  return orbalink::DateToDayNumber(date);
}

// Asks until the answer names a printer; an empty answer, "q" or the end of the input
// chooses none.
std::string ConsoleUtility::AskAtTerminal() {
  console_.err << "Printers:\n";
  for (std::size_t i = 0; i < printers_.size(); ++i) {
    console_.err << "  " << i << "  " << printers_[i] << " (" << PrinterKind(printers_[i])
                 << (i == defaultPrinter_ ? ", default" : "") << ")\n";
  }
  while (true) {
    console_.err << "Print on printer number (Enter to cancel): " << std::flush;
    std::string answer;
    if (!std::getline(console_.in, answer)) break;
    answer = Trimmed(answer);
    if (answer.empty() || answer == "q") break;
    if (auto index = MenuIndex(answer, printers_.size())) return std::to_string(*index);
    console_.err << "\"" << answer << "\" is not a printer number: answer 0 to "
                 << printers_.size() - 1 << "\n";
  }
  console_.err << "talbreno: no printer chosen: nothing is printed\n";
  return kNone;
}

}  // namespace talbreno::app
