/*
 * Puts the parser's built-in help labels, the help flag's text and the group headings into the
 * locale's language. It also rewrites three of the parser's error messages into translated ones.
 */
#include "app/CliLanguage.h"

#include <regex>

#include "app/Translation.h"

namespace talbreno::app {

void SpeakTheLocalesLanguage(CLI::App& app) {
  const auto formatter = app.get_formatter();
  // Each label is an English key that ToTranslate marks. The formatter maps that key to Tr's
  // result, so a key spelled differently from the parser's own label stays in English.
  for (const char* label :
       {ToTranslate("Usage"), ToTranslate("Positionals"), ToTranslate("OPTIONS"),
        ToTranslate("SUBCOMMAND"), ToTranslate("SUBCOMMANDS"), ToTranslate("REQUIRED"),
        ToTranslate("Env"), ToTranslate("TEXT"), ToTranslate("INT:NONNEGATIVE")}) {
    formatter->label(label, Tr(label));
  }
  app.set_help_flag("-h,--help", Tr("Print this help message and exit"));
  app.option_defaults()->group(Tr("Options"));
  app.get_help_ptr()->group(Tr("Options"));
  app.group(Tr("Subcommands"));
}

std::string ParseErrorMessage(const CLI::ParseError& error) {
  const std::string message = error.what();
  std::smatch parts;
  // regex_match needs the whole message to fit. For example, "--fund is required" puts "--fund" in
  // parts[1]; a message with anything more is passed on by the last return.
  if (std::regex_match(message, parts, std::regex("(\\S+) is required"))) {
    return Tr("{1} is required", {parts[1].str()});
  }
  if (std::regex_match(message, parts, std::regex("A subcommand is required"))) {
    return Tr("a command is required");
  }
  if (std::regex_match(message, parts,
                       std::regex("The following arguments? (was|were) not expected: (.*)"))) {
    return Tr("not expected: {1}", {parts[2].str()});
  }
  return message;
}

}  // namespace talbreno::app
