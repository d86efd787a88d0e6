/*
 * Turns a command line into one subcommand's run and its exit code. Main first refuses a first
 * word that names no command, then builds the application from the Commands table: each entry's
 * define adds that subcommand's options and returns the Handler that the parse will fill in. An
 * option the chosen command does not know is refused before CLI11 parses anything. After the
 * parse, the handler of the parsed subcommand runs inside Run, which turns its exceptions into
 * exit codes. Texts are marked with ToTranslate where they are declared and go through Tr only
 * when they are shown.
 */
#include <CLI/CLI.hpp>

#include <optional>
#include <utility>

#include "app/CliLanguage.h"
#include "app/Commands.h"
#include "app/Translation.h"

namespace talbreno::app {
namespace {

constexpr const char* kDescription = ToTranslate(
    "talbreno prints the statements (\"bordereaux\") of home-help allowance invoices that the\n"
    "département sends to the paying funds, from its multi-value database, and loads and\n"
    "exports that database.");

// Shown under the main help and, after each command's own details, under every subcommand's help,
// so a code's meaning is stated once.
constexpr const char* kExitCodes = ToTranslate(
    "Exit codes:\n"
    "  0  printed (or done)\n"
    "  1  nothing printed: nothing to print, or no printer chosen; for verify, the file "
    "differs\n"
    "  2  bad input: the command line or the data is wrong; nothing was written\n"
    "  3  failure: the database, a printer or the system failed\n"
    "  130, 143  stopped by an interrupt (Ctrl-C) or SIGTERM; the last lines say what was "
    "left");

// BadInput derives from std::runtime_error, so it must be caught before std::exception: in the
// other order every bad input would end with exit 3 instead of 2.
int Run(const Handler& handler, Console& console) {
  try {
    return static_cast<int>(handler());
  } catch (const BadInput& bad) {
    console.err << "talbreno: " << bad.what() << "\n";
    return static_cast<int>(ExitCode::kBadInput);
  } catch (const std::exception& failure) {
    console.err << "talbreno: " << failure.what() << "\n";
    return static_cast<int>(ExitCode::kFailure);
  }
}

}  // namespace

const std::vector<Command>& Commands() {
  // Built once on the first call and shared by UnknownCommand and Main, so the commands an
  // unknown-command message lists are exactly the ones registered.
  static const std::vector<Command> commands{
      {"print", ToTranslate("Print the statements of a period's unbilled invoices (a normal run)"),
       ToTranslate(
           "The unbilled invoices of up to four funds, up to the period, every activity, are\n"
           "archived by the server as statements (one per fund and activity; several in a row,\n"
           "each saying which part it is, when one would pass 30,000 rows or 999.999.999,99),\n"
           "then printed. A run that fails after archiving names the statements it billed and\n"
           "the reprint command that prints them."),
       DefinePrint},
      {"reprint", ToTranslate("Print again the statements archived for a period"),
       ToTranslate(
           "Fund by fund: the statements of your last run when its work list names the fund;\n"
           "otherwise those archived for the entity and period given: of the activity given, or\n"
           "of every activity in the order of their first printing. Only statements of that\n"
           "entity, those funds and that period are ever printed; a fund that no longer pays is\n"
           "reprinted from what the archive holds of it."),
       DefineReprint},
      {"printers", ToTranslate("List the printers: index, name, kind, the default marked"),
       ToTranslate(
           "The print spooler's queues, then the \"PDF\" printer and the \"MATRIC\" dot-matrix\n"
           "printer, which write files. A name holding MATRIC, in any case, is a dot-matrix "
           "printer."),
       DefinePrinters},
      {"config", ToTranslate("Show the settings in effect and where each comes from"),
       ToTranslate(
           "The settings are read from /etc/talbreno/talbreno.conf, then from\n"
           "$XDG_CONFIG_HOME/talbreno/talbreno.conf (~/.config/talbreno/talbreno.conf), whose "
           "values\n"
           "win; TALBRENO_DB wins for the database. Each is a line \"name = value\": db, entity,\n"
           "printer, output-folder. The flags of print, reprint and db win over all of them."),
       DefineConfig},
      {"verify",
       ToTranslate("Say whether a PDF is, byte for byte, a document the archive delivered"),
       ToTranslate(
           "Every PDF document a run or a reprint delivers is recorded with its statements in\n"
           "the database, with the SHA-256 of its bytes and of its parts. verify says which\n"
           "statements FILE holds and whether it is identical to the document delivered (exit 0)\n"
           "or not (exit 1), and then what differs: its content, fonts, metadata or structure.\n"
           "A preview is never identical: it is never delivered."),
       DefineVerify},
      {"demo", ToTranslate("Create the demo database if needed and print its run to a PDF"),
       ToTranslate("Ends with the path of the PDF."), DefineDemo},
      {"words", ToTranslate("Write an amount in French words, as a statement does"),
       ToTranslate(
           "The words are printed between [ and ], so that their leading and trailing blanks\n"
           "show. AMOUNT is digits, optionally \",\" and two cents digits: 1234,56."),
       DefineWords},
      {"db", ToTranslate("Create a database, import or export its items as JSON lines"),
       ToTranslate(
           "Items are JSON lines: {\"file\": ..., \"key\": ..., \"attributes\": [...]}, an\n"
           "attribute being a text, or an array of values, a value a text or an array of "
           "subvalues."),
       DefineDb},
  };
  return commands;
}

namespace {

// "talbreno frobnicate" would otherwise only hear that a subcommand is required.
bool UnknownCommand(int argc, const char* const* argv, Console& console) {
  // With no word at all, or an option first (talbreno --version), the case is left to CLI11, whose
  // required subcommand or version flag deals with it.
  if (argc < 2 || argv[1][0] == '-') return false;
  std::string known;
  for (const Command& command : Commands()) {
    // Names are compared exactly. known gathers the names in table order, comma-joined: "talbreno
    // frob" lists "print, reprint, printers, config, verify, demo, words, db".
    if (command.name == std::string(argv[1])) return false;
    known += std::string(known.empty() ? "" : ", ") + command.name;
  }
  console.err << "talbreno: "
              << Tr("unknown command \"{1}\": the commands are {2}", {argv[1], known}) << "\n";
  return true;
}

// The first option the command line's command does not know, with the command's name. It is
// named before anything else is said of the line: "--perod 200206" is the typo of the option a
// later message would say is missing.
std::optional<std::pair<std::string, std::string>> UnknownOption(CLI::App& app, int argc,
                                                                 const char* const* argv) {
  // Walks the words, following each subcommand they name, and keeps the command path for the
  // message: "talbreno print --perod 200206" returns ("--perod", "talbreno print").
  CLI::App* command = &app;
  std::string path = "talbreno";
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // After "--" every word is positional, so none is checked as an option.
    if (word == "--") break;
    // A lone "-" is a value, such as the standard output given to --output, and not an option.
    if (word.size() < 2 || word[0] != '-') {
      // A subcommand's name leads into it; any other word is a value.
      const auto subs =
          command->get_subcommands([&](CLI::App* sub) { return sub->check_name(word); });
      if (!subs.empty()) {
        command = subs.front();
        path += " " + word;
      }
      continue;
    }
    // "--output=june.pdf" names --output; "-ojune.pdf" names -o, its value attached.
    const std::string name = word[1] == '-' ? word.substr(0, word.find('=')) : word.substr(0, 2);
    if (command->get_option_no_throw(name) == nullptr) return std::pair(name, path);
  }
  return std::nullopt;
}

}  // namespace

int Main(int argc, const char* const* argv, Console& console) {
  if (UnknownCommand(argc, argv, console)) return static_cast<int>(ExitCode::kBadInput);
  CLI::App app(Tr(kDescription), "talbreno");
  SpeakTheLocalesLanguage(app);
  app.footer(Tr(kExitCodes));
  // Exactly one subcommand is required, so a bare "talbreno -x" fails here instead of running
  // nothing.
  app.require_subcommand(1);
  app.set_version_flag("--version", "talbreno " TALBRENO_VERSION,
                       Tr("Show talbreno's version and exit"));
  std::vector<std::pair<CLI::App*, Handler>> handlers;
  for (const Command& command : Commands()) {
    CLI::App* sub = app.add_subcommand(command.name, Tr(command.help));
    SpeakTheLocalesLanguage(*sub);
    sub->footer(std::string(Tr(command.details)) + "\n\n" + Tr(kExitCodes));
    // define runs before the parse, so each handler holds the variables that the parse fills in
    // later; it is paired with its subcommand so that the parsed one can be found afterwards.
    handlers.emplace_back(sub, command.define(*sub, console));
  }
  // Runs after every subcommand is added, because it walks them, and before the parse, whose own
  // errors would otherwise come first.
  if (const auto unknown = UnknownOption(app, argc, argv)) {
    const auto& [option, command] = *unknown;
    console.err << "talbreno: " << Tr("unknown option {1} for {2}", {option, command}) << " "
                << Tr("(see {1} --help)", {command}) << "\n";
    return static_cast<int>(ExitCode::kBadInput);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and the version flag reach here as a ParseError whose exit code is Success; app.exit
    // prints them to the console's output and returns that code.
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      return app.exit(error, console.out, console.err);  // --help
    }
    // Every other parse error is exit 2, its message rephrased by ParseErrorMessage and followed
    // by where to look for help.
    console.err << "talbreno: " << ParseErrorMessage(error) << " " << Tr("(see talbreno --help)")
                << "\n";
    return static_cast<int>(ExitCode::kBadInput);
  }
  for (const auto& [sub, handler] : handlers) {
    // Only the subcommand that the parse entered has its handler run.
    if (sub->parsed()) return Run(handler, console);
  }
  return static_cast<int>(ExitCode::kBadInput);
}

}  // namespace talbreno::app
