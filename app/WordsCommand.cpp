/*
 * Defines the command that writes an amount in words, in euros unless --francs is given, and
 * prints the result between brackets.
 */
#include <CLI/CLI.hpp>

#include <memory>

#include "app/Commands.h"
#include "app/Translation.h"
#include "words/AmountWords.h"

namespace talbreno::app {

Handler DefineWords(CLI::App& command, Console& console) {
  auto amount = std::make_shared<std::string>();
  auto francs = std::make_shared<bool>(false);
  // A positional's name is what --help shows for it.
  command.add_option(Tr("AMOUNT"), *amount, Tr("Amount, e.g. 1234,56"))->required();
  command.add_flag("--francs", *francs,
                   Tr("In francs (statements before the euro); default euros"));
  return [amount, francs, &console] {
    std::string text;
    // Any std::exception from the conversion is rethrown as BadInput with the same message.
    try {
      text =
          words::AmountInWords(*amount, *francs ? words::Currency::Franc : words::Currency::Euro);
    } catch (const std::exception& bad) {
      throw BadInput(bad.what());
    }
    console.out << "[" << text << "]\n";
    return ExitCode::kDone;
  };
}

}  // namespace talbreno::app
