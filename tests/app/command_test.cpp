/*
 * Runs the talbreno program in a scratch folder through RunTalbreno and checks its output, its
 * exit code and the files it leaves. The help text tested below gives the exit codes: 1 when
 * nothing is printed, 2 for bad input and 3 for a failure. CommandTest gives each test its own
 * Scratch, and DatabaseCommandTest adds writing input files into it. Some tests put a command line
 * built by Bounded, UnreadableLauncher or ReadOnlyLauncher before the run, to limit time and
 * memory or to take away read or write access. Where such a prefix cannot work on the machine, the
 * test is skipped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "orbalink/Orbalink.h"
#include "tests/app/Command.h"

namespace talbreno::testing {
namespace {

using ::testing::HasSubstr;

// Each test gets a fresh Scratch folder; relative names given to a run, such as run.db, end up in
// it, as the FilesIn checks expect.
class CommandTest : public ::testing::Test {
 protected:
  CommandResult Run(const std::vector<std::string>& args, const std::string& input = "") {
    return RunTalbreno(scratch.Folder(), args, input);
  }

  // A database with the run's files and nothing in them.
  void CreateDatabase(const std::string& name = "run.db") {
    // A failing ASSERT here returns from this helper only; the test is marked failed and the
    // caller goes on.
    ASSERT_EQ(Run({"db", "create", name}).exitCode, 0);
  }

  Scratch scratch;
};

// The command prints the words between [ and ], so every blank is compared: "10,50" expects two
// blanks after dix and after cinquante, and "1000" a blank before mille.
TEST_F(CommandTest, WordsShowsTheStatementsWordsBetweenDelimiters) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"words", "1,00"}, "[un euro ]\n"},
      {{"words", "10,50"}, "[dix  euros et cinquante  centimes]\n"},
      {{"words", "1000"}, "[ mille  euros ]\n"},
      {{"words", "80,00", "--francs"}, "[quatre-vingts  francs ]\n"},
      {{"words", "0,05", "--francs"}, "[zéro  franc et cinq centimes ]\n"},
      {{"words", "1234567,89"},
       "[un million deux cent trente quatre mille cinq cent soixante sept euros et "
       "quatre-vingt neuf centimes]\n"},
  };
  // args[1] is the amount, used to name the failing case.
  for (const Case& c : cases) {
    const CommandResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, 0) << c.args[1];
    EXPECT_EQ(result.out, c.out) << c.args[1];
    EXPECT_EQ(result.err, "") << c.args[1];
  }
}

// Each bad input gets one line naming it, exit code 2, and nothing is written: no database,
// no output file.
TEST_F(CommandTest, BadInputIsOneLineAndWritesNothing) {
  // run.db is made first so that the cases needing a database get past opening it, and so FilesIn
  // below always expects exactly that one file.
  CreateDatabase();
  // with() appends these after each case's own arguments, giving every print case an entity,
  // activity, printer and output, so only the option under test is wrong.
  const std::vector<std::string> run = {"--db", "run.db",    "--entity", "E1",       "--activity",
                                        "AM",   "--printer", "PDF",      "--output", "out.pdf"};
  const auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), run.begin(), run.end());
    return args;
  };
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The expected texts are substrings of the one error line. The cases that need a different --db,
  // or that leave out --fund or the usual output, spell out all their arguments instead of using
  // with().
  const Case cases[] = {
      {with({"print", "--period", "200213", "--fund", "F"}), "period \"200213\" is not YYYYMM"},
      {with({"print", "--period", "20021", "--fund", "F"}), "period \"20021\" is not YYYYMM"},
      {with({"print", "--period", "2002-1", "--fund", "F"}), "period \"2002-1\" is not YYYYMM"},
      {with({"reprint", "--period", "200200", "--fund", "F"}), "period \"200200\" is not YYYYMM"},
      {with({"print", "--period", "200206", "--fund", "A", "--fund", "B", "--fund", "C", "--fund",
             "D", "--fund", "E"}),
       "at most four funds in a run, 5 given"},
      {with({"print", "--period", "200206", "--fund", "F\"1"}),
       "fund code \"F\"1\" holds a double quote"},
      {with({"print", "--period", "200206", "--fund", "F\xFE"}), "holds a multi-value mark byte"},
      {with({"print", "--period", "200206", "--fund", "F 1"}), "fund code \"F 1\" holds a blank"},
      {with({"print", "--period", "200206", "--fund", ""}), "fund code is empty"},
      {{"print", "--period", "200206", "--fund", "F", "--db", "missing.db", "--entity", "E",
        "--activity", "A"},
       "database missing.db does not exist"},
      {{"print", "--period", "200206", "--db", "run.db", "--entity", "E", "--activity", "A"},
       "--fund is required"},
      {{"print", "--period", "200206", "--fund", "F", "--db", "run.db", "--entity", "E",
        "--activity", "A", "--printer", "PDF", "--output", "./run.db"},
       "output ./run.db is the database run.db: the document would replace it"},
      {{"demo", "--db", "same", "--output", "same"},
       "the demo's PDF and its database are both same"},
      {{"words", "12.50"}, "amount \"12.50\""},
      {{"words", "1,5"}, "amount \"1,5\""},
      {{"db", "import", "--db", "missing.db"}, "database missing.db does not exist"},
      {{"db", "export", "--db", "missing.db"}, "database missing.db does not exist"},
      {{"db", "import", "--db", "run.db", "nowhere.jsonl"},
       "cannot read nowhere.jsonl: not a file"},
      {{"db", "create", "run.db"}, "database run.db exists already"},
      {{"frobnicate"}, "frobnicate"},
  };
  // For every case: exit code 2, an error of exactly one newline-ended line, nothing on standard
  // output, and run.db alone in the folder. So no output file or new database is made, even by db
  // create on the existing run.db.
  for (const Case& c : cases) {
    const CommandResult result = Run(c.args);
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    EXPECT_EQ(result.exitCode, 2) << shown;
    EXPECT_THAT(result.err, HasSubstr(c.message)) << shown;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(result.out, "") << shown;
    EXPECT_EQ(FilesIn(scratch.Folder()), std::vector<std::string>{"run.db"}) << shown;
  }
}

// A printer name is looked for among the print server's queues: one it does not have is bad
// input; when the server cannot be reached, whether it has it cannot be known, and the run is
// a failure saying so, while the file printers still print.
TEST_F(CommandTest, APrinterIsUnknownOnlyWhereThePrintServerCouldBeAsked) {
  CreateDatabase();
  // with() inserts these right after the command name, so the command stays first and its
  // --printer follows the shared options.
  const std::vector<std::string> run = {"--period", "200206",   "--fund", "F",          "--db",
                                        "run.db",   "--entity", "E",      "--activity", "A"};
  const auto with = [&](std::vector<std::string> args) {
    args.insert(args.begin() + 1, run.begin(), run.end());
    return args;
  };
  // env sets CUPS_SERVER for this run only, to a socket path that does not exist, so the print
  // server cannot be reached whatever the machine has.
  const CommandResult down = RunTalbreno(scratch.Folder(), with({"print", "--printer", "Laser"}),
                                         "", "env CUPS_SERVER=/nonexistent/cups.sock");
  // A failure, not bad input: the printer may exist, only it cannot be asked for.
  EXPECT_EQ(down.exitCode, 3);
  EXPECT_THAT(down.err, ::testing::StartsWith(
                            "talbreno: printer \"Laser\" cannot be looked for: cannot reach the "
                            "print server /nonexistent/cups.sock"));
  EXPECT_THAT(down.err,
              ::testing::EndsWith("; the file printers PDF and MATRIC print without it\n"));
  EXPECT_EQ(FilesIn(scratch.Folder()), std::vector<std::string>{"run.db"});

  // The rest needs a print server that answers; the unreachable case above has run either way.
  if (std::getenv("CUPS_SERVER") == nullptr) {
    GTEST_SKIP() << "no private CUPS scheduler to ask for a queue it lacks: run the tests "
                    "through scripts/with-cupsd (scripts/test does), which needs cupsd installed";
  }
  const std::pair<std::vector<std::string>, std::string> unknown[] = {
      {with({"print", "--printer", "Nowhere"}), "unknown printer \"Nowhere\": the printers are"},
      {with({"reprint", "--printer", "99"}), "unknown printer \"99\""},
  };
  for (const auto& [args, message] : unknown) {
    const CommandResult result = Run(args);
    EXPECT_EQ(result.exitCode, 2) << message;
    EXPECT_THAT(result.err, HasSubstr(message));
    EXPECT_EQ(FilesIn(scratch.Folder()), std::vector<std::string>{"run.db"});
  }
}

// What keeps a regression from hanging the tests or filling the memory: a time limit, and a
// limit on the memory where the sanitizers, which reserve much address space, are not built in.
std::string Bounded() {
#if defined(__SANITIZE_ADDRESS__)
  // timeout ends the run after 60 seconds; under AddressSanitizer no address-space limit is set,
  // since its large reservations would exceed one.
  return "timeout 60";
#else
  // prlimit caps the run's address space at 2000000000 bytes, so endless reading ends in a failed
  // allocation rather than in filling the memory.
  return "timeout 60 prlimit --as=2000000000";
#endif
}

// A command line that runs what follows it as a login that may not read a file of mode 000:
// root reads it all the same unless it gives up overriding permissions. Nothing when neither
// works.
std::optional<std::string> UnreadableLauncher() {
  // For any login but root, mode 000 alone keeps the file unreadable, so an empty launcher is
  // enough.
  if (geteuid() != 0) return "";
  // Takes away the two capabilities that let root read past file permissions, from both the
  // inheritable and the bounding set, for the command it starts.
  const std::string launcher =
      "setpriv --inh-caps=-dac_override,-dac_read_search "
      "--bounding-set=-dac_override,-dac_read_search";
  // Tried on true first; where setpriv is missing or refused, nothing is returned and the caller
  // skips.
  if (std::system((launcher + " true >/dev/null 2>&1").c_str()) != 0) return std::nullopt;
  return launcher;
}

// The login's settings file is there but is no small text file: every command that reads the
// settings says so, naming it, rather than going on other settings, hanging on a FIFO or
// reading /dev/zero until the memory is gone.
TEST_F(CommandTest, ASettingsFileThatCannotBeReadIsBadInputNamingIt) {
  // The settings file's place under the scratch folder; the expected messages name it relative to
  // that folder.
  const std::filesystem::path folder = scratch / ".config/talbreno";
  const std::filesystem::path file = folder / "talbreno.conf";
  const std::string named = "talbreno: settings file .config/talbreno/talbreno.conf ";
  // Each case starts from an empty settings folder, so nothing the previous case made there (a
  // folder, a FIFO, a link) remains.
  const auto make = [&](const std::function<void()>& made) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    made();
  };
  // Reading the FIFO would block and reading /dev/zero would never end. The 70000-byte file is
  // past the 65536-byte limit its message names.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { std::filesystem::create_directory(file); },
       "is a folder: expected a regular file of \"name = value\" lines"},
      {[&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
       "is a pipe (FIFO): expected a regular file of \"name = value\" lines"},
      {[&] { std::filesystem::create_symlink("/dev/zero", file); },
       "is a device: expected a regular file of \"name = value\" lines"},
      {[&] { std::filesystem::create_symlink("nowhere.conf", file); },
       "is a link to nowhere.conf, which does not exist"},
      {[&] { std::ofstream(file) << "db = run.db\n"
                                 << std::string(70000, '#') << "\n"; },
       "is larger than 65536 bytes: expected a few \"name = value\" lines"},
      {[&] { std::ofstream(file) << "db = run.db\n"
                                 << '\0' << "\n"; },
       "holds a NUL byte: expected text, \"name = value\" lines"},
  };
  // Both config and print read the settings, and both must refuse in the same words.
  const std::vector<std::vector<std::string>> commands = {
      {"config"}, {"print", "--period", "200206", "--fund", "F"}};
  for (const auto& [made, message] : cases) {
    make(made);
    for (const auto& args : commands) {
      // With Bounded(), a run that hangs on the FIFO or reads /dev/zero without end is cut off by
      // the time or memory limit instead of stalling the tests.
      const CommandResult result = RunTalbreno(scratch.Folder(), args, "", Bounded());
      EXPECT_EQ(result.exitCode, 2) << args[0] << ": " << message;
      // The whole error is compared, not a substring: the prefix naming the file, the cause and
      // one newline.
      EXPECT_EQ(result.err, named + message + "\n") << args[0];
      EXPECT_EQ(result.out, "") << args[0];
    }
  }

  // A readable file holding one valid setting, then set to mode 000, so only the permission stands
  // in the way.
  make([&] { std::ofstream(file) << "db = run.db\n"; });
  std::filesystem::permissions(file, std::filesystem::perms::none);
  const std::optional<std::string> unreadable = UnreadableLauncher();
  // Root with no working setpriv would read the file anyway, so nothing could be checked.
  if (!unreadable) GTEST_SKIP() << "cannot keep root from reading a file of mode 000 here";
  for (const auto& args : commands) {
    const CommandResult result =
        RunTalbreno(scratch.Folder(), args, "", Bounded() + " " + *unreadable);
    EXPECT_EQ(result.exitCode, 2) << args[0];
    // Permission denied is the system's text for EACCES, carried into the message.
    EXPECT_EQ(result.err, named + "cannot be read: Permission denied\n") << args[0];
  }
}

TEST_F(CommandTest, HelpListsTheCommandsAndTheExitCodes) {
  // The top-level help, a command's help and a db subcommand's help all list the same exit codes.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"print", "--help"}, {"db", "import", "--help"}}) {
    const CommandResult result = Run(args);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_THAT(result.out,
                HasSubstr("1  nothing printed: nothing to print, or no printer chosen"));
    EXPECT_THAT(result.out, HasSubstr("2  bad input"));
    EXPECT_THAT(result.out, HasSubstr("3  failure"));
  }
  const std::string top = Run({"--help"}).out;
  // Each command must start a line, indented by two blanks and followed by a blank, so its name
  // inside another word does not count.
  for (const char* command : {"print", "reprint", "printers", "demo", "words", "db"}) {
    EXPECT_THAT(top, HasSubstr(std::string("\n  ") + command + " ")) << command;
  }
}

TEST_F(CommandTest, PrintersEndWithTheTwoFilePrintersAndMarkOneDefault) {
  // --output names the file the two file printers would write, which their lines must show.
  const CommandResult result = Run({"printers", "--output", "run.pdf"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::vector<std::string> lines;
  std::istringstream in(result.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 2u);
  // The spooler's queues come first, if there are any; the last two write files.
  EXPECT_THAT(lines[lines.size() - 2],
              ::testing::MatchesRegex(" +[0-9]+  PDF +page( +default)? +writes run.pdf"));
  EXPECT_THAT(lines.back(),
              ::testing::MatchesRegex(" +[0-9]+  MATRIC +dot-matrix +writes run.pdf"));
  // Exactly one line, among the spooler's queues and the file printers alike, is marked default.
  EXPECT_EQ(std::count_if(
                lines.begin(), lines.end(),
                [](const std::string& line) { return line.find(" default") != std::string::npos; }),
            1)
      << result.out;
}

TEST_F(CommandTest, WithoutPrinterOrTerminalNothingIsChosenAndNothingPrinted) {
  CreateDatabase();
  // Writes an item F into ORGPRISECHARGE, the fund the run names; the run then gets as far as
  // choosing a printer.
  orbalink::Open((scratch / "run.db").string())->OpenFile("ORGPRISECHARGE")->Write("F", "F");
  const CommandResult result = Run({"print", "--db", "run.db", "--period", "200206", "--entity",
                                    "E", "--activity", "A", "--fund", "F"});
  // No --printer and no terminal to ask on means exit 1, nothing printed, and not bad input.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err,
            "talbreno: no printer chosen (no --printer and no terminal to ask at): nothing is "
            "printed\n");
  // The run's lock file stays, empty, beside the database; nothing else is written.
  EXPECT_EQ(FilesIn(scratch.Folder()),
            (std::vector<std::string>{"run.db", "run.db-talbreno.lock"}));
}

}  // namespace
}  // namespace talbreno::testing

namespace talbreno::testing {
namespace {

// Binary mode writes the content byte for byte, including the 0xFE byte one import case holds.
class DatabaseCommandTest : public CommandTest {
 protected:
  void Write(const std::string& name, const std::string& content) {
    std::ofstream(scratch / name, std::ios::binary) << content;
  }
};

TEST_F(DatabaseCommandTest, ImportedItemsComeBackOutAsTheyWent) {
  CreateDatabase();
  // Four items in three files, FACTURORG's written out of key order, with a blank line between
  // them that the import skips; the nested arrays hold values and subvalues.
  const std::string items =
      R"({"file":"FACTURORG","key":"F2","attributes":["1",["a","b"],[["x","y"],"z"]]})"
      "\n"
      R"({"file":"FACTURORG","key":"F1","attributes":["MARTIN Zoé"]})"
      "\n\n"
      R"({"file":"DICT NEWFILE","key":"Nom","attributes":["A","1"]})"
      "\n"
      R"({"file":"NEWFILE","key":"K","attributes":[]})"
      "\n";
  Write("items.jsonl", items);
  const CommandResult imported = Run({"db", "import", "--db", "run.db", "items.jsonl"});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(imported.out, "Imported 4 items into 3 files\n");

  const CommandResult facturorg = Run({"db", "export", "--db", "run.db", "--file", "FACTURORG"});
  EXPECT_EQ(facturorg.exitCode, 0) << facturorg.err;
  // Export gives F1 before F2, by key, not in the order they were imported.
  EXPECT_EQ(facturorg.out,
            R"({"file":"FACTURORG","key":"F1","attributes":["MARTIN Zoé"]})"
            "\n"
            R"({"file":"FACTURORG","key":"F2","attributes":["1",["a","b"],[["x","y"],"z"]]})"
            "\n");
  const CommandResult all = Run({"db", "export", "--db", "run.db"});
  EXPECT_EQ(all.exitCode, 0) << all.err;
  // Across all files, DICT NEWFILE's only item must come directly before FACTURORG's first.
  EXPECT_THAT(all.out, HasSubstr(R"({"file":"DICT NEWFILE","key":"Nom","attributes":["A","1"]})"
                                 "\n"
                                 R"({"file":"FACTURORG","key":"F1")"));

  // What was exported imports again, from standard input, into a new database.
  CreateDatabase("copy.db");
  // The full export, read back from standard input into an empty database, must export the same
  // text again.
  const CommandResult copied = Run({"db", "import", "--db", "copy.db"}, all.out);
  EXPECT_EQ(copied.exitCode, 0) << copied.err;
  EXPECT_EQ(Run({"db", "export", "--db", "copy.db"}).out, all.out);
}

TEST_F(DatabaseCommandTest, ABadLineNamesItsNumberAndNothingIsImported) {
  CreateDatabase();
  // A kept item T1 makes the export non-empty, so an import that changed anything would show in
  // it.
  ASSERT_EQ(Run({"db", "import", "--db", "run.db"},
                R"({"file":"TABLES","key":"T1","attributes":["kept"]})")
                .exitCode,
            0);
  const std::string before = Run({"db", "export", "--db", "run.db"}).out;
  ASSERT_NE(before, "");
  // Most cases hold valid lines before the bad one, and the export must still be unchanged
  // afterwards: one bad line keeps the whole input out.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"file":"TABLES","key":"T1","attributes":["ok"]})"
       "\n"
       R"({"file":"TABLES","key":"T2","attributes":["ok"]})"
       "\n"
       R"({"file":"TABLES","key":"T3","attributes":[12]})"
       "\n",
       "items.jsonl line 3: attribute 1 is neither a text nor an array of values; nothing was "
       "imported"},
      {R"({"file":"NEW","key":"T1","attributes":["ok"]})"
       "\n"
       R"({"file":"TABLES","key":"T1","attributes":["ok"]})"
       "\n"
       "{\"file\":\"TABLES\",\"key\":\"T2\",\"attributes\":[\"\xFE\"]}\n",
       "items.jsonl line 3: not JSON"},
      {R"({"file":"TABLES","key":"T1","attributes":[]})"
       "\n"
       R"({"file":"TABLES","key":"T1","attributes":[]})"
       "\n",
       "items.jsonl line 2: item \"T1\" of TABLES is given a second time"},
      // In a file the import makes, the store's own key catches it.
      {R"({"file":"NEW","key":"K","attributes":[]})"
       "\n"
       R"({"file":"TABLES","key":"T9","attributes":[]})"
       "\n"
       R"({"file":"NEW","key":"K","attributes":["again"]})"
       "\n",
       "items.jsonl line 3: item \"K\" of NEW is given a second time; nothing was imported"},
      {R"({"file":"BAD NAME","key":"T1","attributes":[]})"
       "\n",
       "items.jsonl line 1: file name \"BAD NAME\" is not one word"},
      {R"({"file":"TABLES","key":"T2","attributes":["ok"]})"
       "\n"
       R"({"file":"FACTURORG","key":"0000001|0000002","attributes":[]})"
       "\n",
       "items.jsonl line 2: key \"0000001|0000002\" holds \"|\", which the statement run uses to "
       "join invoice keys; nothing was imported"},
      {R"({"file":"TABLES","key":"A|","attributes":[]})"
       "\n",
       "items.jsonl line 1: key \"A|\" holds \"|\""},
      // A control character would drive the printer; the message names it by its code, and
      // the multi-value structure around it is no control character.
      {R"({"file":"TABLES","key":"T2","attributes":["ok"]})"
       "\n"
       R"({"file":"ORGPRISECHARGE","key":"CRAMNE","attributes":["CAISSE \u001b@ NORD-EST"]})"
       "\n",
       "items.jsonl line 2: attribute 1 holds the control character U+001B (ESC), which a "
       "printer would obey: expected printable text; nothing was imported"},
      {R"({"file":"CIVILAIDE","key":"000001","attributes":["MARTIN",["a",["b","Zo\fé"]]]})"
       "\n",
       "items.jsonl line 1: attribute 2 value 2 subvalue 2 holds the control character U+000C "
       "(FF)"},
      {R"({"file":"CIVILAIDE","key":"000001","attributes":["a",["b","\u0000"]]})"
       "\n",
       "items.jsonl line 1: attribute 2 value 2 holds the control character U+0000 (NUL)"},
      {R"({"file":"CIVILAIDE","key":"0\u0085","attributes":[]})"
       "\n",
       "items.jsonl line 1: \"key\" holds the control character U+0085, which"},
      // A number past a double's range is the line's fault too, not a failure of the system.
      {R"({"file":"TABLES","key":"T2","attributes":["ok"]})"
       "\n"
       R"({"file":"TABLES","key":"T3","attributes":[1e999]})"
       "\n",
       "items.jsonl line 2: not JSON: [json.exception.out_of_range.406] number overflow"},
  };
  // Each case rewrites items.jsonl and imports it into the same run.db, which must export as
  // before after every case.
  for (const auto& [lines, message] : cases) {
    Write("items.jsonl", lines);
    const CommandResult result = Run({"db", "import", "--db", "run.db", "items.jsonl"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr(message));
    EXPECT_EQ(Run({"db", "export", "--db", "run.db"}).out, before) << message;
  }
}

// Another application's database and a text file, given as the database of each command
// that opens one: bad input, and the file and its folder exactly as they were.
TEST_F(DatabaseCommandTest, AFileThatIsNotATalbrenoDatabaseIsRefusedAndLeftAsItWas) {
  // A SQLite database of another application, with its own table and row, that must be left
  // exactly as it is.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((scratch / "other.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes(text); INSERT INTO notes VALUES ('kept')", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  Write("notes.txt", "not a database\n");
  Write("items.jsonl", R"({"file":"TABLES","key":"T1","attributes":["x"]})");
  // The folder's listing before any command; each refused run must leave exactly these files.
  const std::vector<std::string> files = FilesIn(scratch.Folder());

  // Each of the four commands must refuse both files, demo included, though demo makes a store
  // where none is.
  for (const std::string name : {"other.db", "notes.txt"}) {
    const std::string before = ReadAll(scratch / name);
    const std::vector<std::vector<std::string>> commands = {
        {"db", "import", "--db", name, "items.jsonl"},
        {"db", "export", "--db", name},
        {"print", "--db", name, "--period", "200206", "--entity", "55", "--activity", "AM",
         "--fund", "CRAMNE", "--printer", "PDF", "--output", "out.pdf"},
        {"demo", "--db", name, "--output", "out.pdf"},
    };
    for (const auto& args : commands) {
      const CommandResult result = Run(args);
      EXPECT_EQ(result.exitCode, 2) << args[1] << " " << name;
      EXPECT_THAT(result.err, ::testing::StartsWith("talbreno: '" + name +
                                                    "' is not a Talbreno database: it is "))
          << args[1] << " " << name;
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
      // ReadAll compares the file's whole content, so any write to it would fail this check.
      EXPECT_EQ(ReadAll(scratch / name), before) << args[1] << " " << name;
      EXPECT_EQ(FilesIn(scratch.Folder()), files) << args[1] << " " << name;
    }
  }
}

// A command line that runs what follows it with target read-only. Root writes whatever the
// permissions say, so for root target is bound read-only onto itself in a mount namespace of
// the command's own; anyone else loses the permission to write it. Nothing when neither works.
std::optional<std::string> ReadOnlyLauncher(const std::filesystem::path& target) {
  // For any login but root, removing every write permission is enough; on a folder this also stops
  // new files being made in it, such as the -wal and -shm logs.
  if (geteuid() != 0) {
    using std::filesystem::perms;
    std::filesystem::permissions(target,
                                 perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove);
    return "";
  }
  // sh is given the target as $0 and the command as the rest. It bind-mounts the target read-only
  // onto itself inside a new mount namespace, then execs the command, so only that command sees
  // the target read-only.
  const std::string launcher =
      "unshare --mount sh -c 'mount --bind -o ro \"$0\" \"$0\" && exec \"$@\"' " +
      ShellWord(target.string());
  // Tried on true first; where unshare or the mount is refused, nothing is returned and the test
  // skips.
  if (std::system((launcher + " true >/dev/null 2>&1").c_str()) != 0) return std::nullopt;
  return launcher;
}

// The database, or its folder where its log files are made, cannot be written: the import is
// a failure saying so in one line, and no line of the input is blamed.
TEST_F(DatabaseCommandTest, ImportIntoAReadOnlyDatabaseIsAFailureNamingItsCause) {
  // Once the database file is read-only, once its folder, each with the start of the message
  // expected.
  const std::pair<std::string, std::string> cases[] = {
      {"ro/run.db", "talbreno: the database 'ro/run.db' is read-only, while "},
      {"ro",
       "talbreno: the database 'ro/run.db' is in a read-only folder, where its log files "
       "(-wal, -shm) cannot be made, while "},
  };
  Write("items.jsonl", R"({"file":"TABLES","key":"T2","attributes":["new"]})");
  for (const auto& [target, message] : cases) {
    // Each case starts with a fresh ro folder holding a new database seeded with T1.
    std::filesystem::remove_all(scratch / "ro");
    std::filesystem::create_directory(scratch / "ro");
    CreateDatabase("ro/run.db");
    ASSERT_EQ(Run({"db", "import", "--db", "ro/run.db"},
                  R"({"file":"TABLES","key":"T1","attributes":["kept"]})")
                  .exitCode,
              0);
    const std::string before = Run({"db", "export", "--db", "ro/run.db"}).out;

    // For any login but root, this takes the write permission away at once, before the run.
    const std::optional<std::string> launcher = ReadOnlyLauncher(scratch / target);
    if (!launcher)
      GTEST_SKIP() << "cannot make a file read-only for root here (no mount namespace)";
    const CommandResult result = RunTalbreno(
        scratch.Folder(), {"db", "import", "--db", "ro/run.db", "items.jsonl"}, "", *launcher);
    // Owner write is given back before the checks, so the export below and the next case's
    // remove_all can work on ro.
    std::filesystem::permissions(scratch / target, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);

    // A failure of the system, not bad input.
    EXPECT_EQ(result.exitCode, 3) << target;
    EXPECT_THAT(result.err, ::testing::StartsWith(message)) << target;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    // The cause is the database, so no input line may be named.
    EXPECT_THAT(result.err, ::testing::Not(HasSubstr("line 1"))) << target;
    EXPECT_EQ(Run({"db", "export", "--db", "ro/run.db"}).out, before) << target;
  }
}

}  // namespace
}  // namespace talbreno::testing
