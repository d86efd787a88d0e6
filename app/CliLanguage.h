#pragma once

#include <CLI/CLI.hpp>

#include <string>

// The command-line parser's own words (its help's headings, its errors) in the locale's
// language, like the command's own messages.
namespace talbreno::app {

// The headings and the help flag of app in the locale's language. Called on the top command
// before its subcommands are made (they share its formatter) and on each subcommand.
void SpeakTheLocalesLanguage(CLI::App& app);

// The parser's message for error in the locale's language: a missing option, an argument not
// expected; any other message as the parser says it.
std::string ParseErrorMessage(const CLI::ParseError& error);

}  // namespace talbreno::app
