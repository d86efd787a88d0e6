/*
 * Answers the run's printer question with an index as a string. It uses the --printer index when
 * one was given; otherwise it picks from a menu on the error stream when a terminal is there;
 * otherwise it returns "-1", meaning no printer. The menu loop reads lines from console.in, trims
 * them and passes them to Answered. Answered resolves the answer and runs the optional check; any
 * BadInput is printed and the question is asked again. Date conversion goes straight to orbalink.
 */
#include "app/ConsoleUtility.h"

#include "app/ExitCode.h"
#include "app/Printers.h"
#include "app/Translation.h"
#include "orbalink/Orbalink.h"

namespace talbreno::app {
namespace {

constexpr const char* kNone = "-1";

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  // For example, "  2\r" gives "2", so the carriage return of a CRLF line goes too.
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

ConsoleUtility::ConsoleUtility(std::vector<std::string> printers, std::size_t defaultPrinter,
                               std::optional<std::int16_t> chosen, Console& console,
                               ChoiceCheck check)
    : printers_(std::move(printers)),
      defaultPrinter_(defaultPrinter),
      chosen_(chosen),
      console_(console),
      check_(std::move(check)) {}

std::string ConsoleUtility::ChoosePrinter(const std::string&) {
  // --printer wins without asking, even at a terminal, and the check is not run on it here.
  if (chosen_) return std::to_string(*chosen_);
  if (console_.interactive) return AskAtTerminal();
  console_.err << "talbreno: "
               << Tr("no printer chosen (no --printer and no terminal to ask at): nothing is "
                     "printed")
               << "\n";
  return kNone;
}

std::string ConsoleUtility::DateToNumber(const std::string& date) {
  return orbalink::DateToDayNumber(date);
}

std::optional<std::size_t> ConsoleUtility::Answered(const std::string& answer) {
  try {
    // Enter takes the default. Any other answer goes through ResolvePrinter, whose BadInput, like
    // the check's, is caught below, so a bad answer only makes the menu ask again.
    const std::size_t index = answer.empty()
                                  ? defaultPrinter_
                                  : static_cast<std::size_t>(ResolvePrinter(printers_, answer));
    if (check_) check_(index);
    return index;
  } catch (const BadInput& refusal) {
    console_.err << refusal.what() << "\n";
    return std::nullopt;
  }
}

// Asks until the answer names a printer, by number or name, Enter taking the default; "q"
// or the end of the input chooses none.
std::string ConsoleUtility::AskAtTerminal() {
  console_.err << Tr("Printers:") << "\n";
  for (std::size_t i = 0; i < printers_.size(); ++i) {
    console_.err << "  " << i << "  " << printers_[i] << " (" << PrinterKind(printers_[i])
                 << (i == defaultPrinter_ ? ", " + std::string(Tr("default")) : "") << ")\n";
  }
  while (true) {
    console_.err << Tr("Print on printer number or name (Enter: {1}, q: none): ",
                       {printers_[defaultPrinter_]})
                 << std::flush;
    std::string answer;
    // The end of the input, such as a closed pipe, leaves the loop just as "q" does.
    if (!std::getline(console_.in, answer)) break;
    answer = Trimmed(answer);
    if (answer == "q") break;
    if (auto index = Answered(answer)) return std::to_string(*index);
  }
  console_.err << "talbreno: " << Tr("no printer chosen: nothing is printed") << "\n";
  return kNone;
}

}  // namespace talbreno::app
