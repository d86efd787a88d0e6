#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/DatabaseCommands.h"
#include "app/ProgressLine.h"
#include "app/Settings.h"
#include "app/StatementRun.h"
#include "orbalink/Orbalink.h"
#include "platform/PrinterError.h"
#include "platform/Spooler.h"
#include "tests/app/Command.h"
#include "tests/app/DemoFixture.h"

namespace talbreno::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs on the demo database.
class RunTest : public DemoFixture {
 protected:
  CommandResult Run(const std::vector<std::string>& args, const std::string& input = "") {
    return RunTalbreno(scratch.Folder(), args, input);
  }

  // A run of the demo's entity for June 2002 on printer, writing output.
  std::vector<std::string> Args(const std::string& command, const std::string& printer,
                                const std::string& output, const std::string& fund = "CRAMNE") {
    return {command, "--db",   "run.db", "--period",  "200206", "--entity", "55",  "--activity",
            "AM",    "--fund", fund,     "--printer", printer,  "--output", output};
  }

  // The same run, made in this process.
  app::RunRequest Request(const std::string& printer) {
    app::RunRequest request;
    request.database = scratch / "run.db";
    request.period = "200206";
    request.entity = "55";
    request.activity = "AM";
    request.funds = {"MSA55"};
    request.printer = printer;
    request.output = scratch / "out.pdf";
    return request;
  }
};

TEST_F(RunTest, DemoPrintsItsRunToAPdfAndSaysWhere) {
  const CommandResult result = Run({"demo", "--db", "demo.db", "--output", "demo.pdf"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string pdf = (scratch / "demo.pdf").string();
  EXPECT_THAT(result.out, ::testing::MatchesRegex("Printed [0-9]+ statements \\(([0-9]+) pages\\) "
                                                  "to " +
                                                  pdf + "\n"));
  const std::string pages = result.out.substr(result.out.find('(') + 1);
  EXPECT_THAT(RunTool("pdfinfo '" + pdf + "'"),
              HasSubstr("Pages:           " + pages.substr(0, pages.find(' ')) + "\n"));
  const std::string text = RunTool("pdftotext '" + pdf + "' -");
  for (const char* expected :
       {"BORDEREAU DES FACTURES D'AIDE MÉNAGÈRE À DOMICILE", "AUXILIAIRE DE VIE",
        "CAISSE RÉGIONALE D'ASSURANCE MALADIE DU NORD-EST", "Page : 1", "Page : 2",
        "Période : Juin 2002", "partie réservée aux services du Département",
        "Vu et arrêté à la somme de", "Pour le Président du Conseil Général"}) {
    EXPECT_THAT(text, HasSubstr(expected));
  }

  // Everything is billed now: the second demo prints nothing and leaves the PDF as it was.
  const std::string before = ReadAll(pdf);
  const CommandResult again = Run({"demo", "--db", "demo.db", "--output", "demo.pdf"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_THAT(again.err, HasSubstr("Message VORSALIND: Aucun bordereau à éditer.\n"));
  EXPECT_THAT(again.err, HasSubstr("are billed already; remove it to run the demo afresh"));
  EXPECT_EQ(ReadAll(pdf), before);
}

TEST_F(RunTest, PrintsOnTheDotMatrixPrinterThenFindsNothingThenReprints) {
  UseDemo();
  const CommandResult printed = Run(Args("print", "MATRIC", "print.txt"));
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  EXPECT_THAT(printed.out, StartsWith("Printed 3 statements ("));
  const std::string text = ReadAll(scratch / "print.txt");
  EXPECT_THAT(text,
              ::testing::ContainsRegex("\nDÉPARTEMENT DE LA MEUSE - CONSEIL GÉNÉRAL +Page : 1\n"
                                       "Direction de la Solidarité\n"));
  EXPECT_THAT(text, ::testing::ContainsRegex("\n:N° fact.:Bénéfi- *:Dossier:"));
  EXPECT_THAT(text, ::testing::ContainsRegex("\n:[0-9]{7} :[^:]+:[0-9]{6} :"));
  EXPECT_THAT(text, ::testing::ContainsRegex("\n:        :Sous-Total *:"));
  EXPECT_THAT(text, HasSubstr("Fait à Bar-le-Duc, le 30/06/2002"));

  // The same output again is refused before anything is selected: last month's file stays.
  const CommandResult sameFile = Run(Args("print", "MATRIC", "print.txt"));
  EXPECT_EQ(sameFile.exitCode, 2);
  EXPECT_EQ(sameFile.err,
            "talbreno: output print.txt exists already: give --force to replace it, or name "
            "another file\n");
  EXPECT_EQ(ReadAll(scratch / "print.txt"), text);

  const CommandResult nothing = Run(Args("print", "MATRIC", "nothing.txt"));
  EXPECT_EQ(nothing.exitCode, 1);
  EXPECT_THAT(nothing.err,
              ::testing::MatchesRegex(
                  "Message VORSALIND: Aucun bordereau à éditer.\n"
                  "talbreno: every invoice of these funds up to 200206 is billed already; the "
                  "last statement is 55[A-Z]+CRAMNE200206[0-9]{6}, printed again with: talbreno "
                  "reprint --db run.db --period 200206 --entity 55 --fund CRAMNE\n"));
  EXPECT_EQ(nothing.out, "");
  EXPECT_FALSE(std::filesystem::exists(scratch / "nothing.txt"));
  EXPECT_EQ(ReadAll(scratch / "print.txt"), text);

  // Fund by fund, the statements of the activity given: the first one the run printed.
  const CommandResult reprinted = Run(Args("reprint", "MATRIC", "reprint.txt"));
  ASSERT_EQ(reprinted.exitCode, 0) << reprinted.err;
  EXPECT_THAT(reprinted.out, StartsWith("Printed 1 statement ("));
  const std::string again = ReadAll(scratch / "reprint.txt");
  EXPECT_THAT(again, HasSubstr("BORDEREAU DES FACTURES D'AIDE MÉNAGÈRE À DOMICILE"));
  EXPECT_THAT(text, StartsWith(again.substr(0, again.size() - 1)));
}

// After a run of four funds, a second run finds nothing to bill and names the command that
// prints that run's statements again: of every fund of the run, not only the last one's.
TEST_F(RunTest, AFourFundRunsReprintHintNamesEveryFund) {
  UseDemo();
  const std::vector<std::string> run = {"print",     "--db",   "run.db",   "--period", "200206",
                                        "--entity",  "55",     "--fund",   "CRAMNE",   "--fund",
                                        "MSA55",     "--fund", "CNRACL",   "--fund",   "ORGANIC",
                                        "--printer", "MATRIC", "--output", "print.txt"};
  const CommandResult printed = Run(run);
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  std::smatch count;
  ASSERT_TRUE(std::regex_search(printed.out, count, std::regex("^Printed ([0-9]+) statements")))
      << printed.out;

  std::vector<std::string> again = run;
  again.back() = "again.txt";
  const CommandResult nothing = Run(again);
  EXPECT_EQ(nothing.exitCode, 1);
  std::smatch hint;
  ASSERT_TRUE(std::regex_search(nothing.err, hint, std::regex("printed again with: (.*)\n")))
      << nothing.err;
  EXPECT_EQ(hint[1].str(),
            "talbreno reprint --db run.db --period 200206 --entity 55 --fund CRAMNE --fund MSA55 "
            "--fund CNRACL --fund ORGANIC");

  std::vector<std::string> reprint = {"reprint"};
  std::istringstream words(hint[1].str().substr(std::string("talbreno reprint ").size()));
  for (std::string word; words >> word;) reprint.push_back(word);
  reprint.insert(reprint.end(), {"--printer", "MATRIC", "--output", "reprint.txt"});
  const CommandResult reprinted = Run(reprint);
  ASSERT_EQ(reprinted.exitCode, 0) << reprinted.err;
  EXPECT_THAT(reprinted.out, StartsWith("Printed " + count[1].str() + " statements"));
}

// The fund's name as a document prints it, cut to the length the test wrote.
std::string FundName(const std::string& document) {
  const std::size_t at = document.find("CAISSE ");
  return at == std::string::npos ? "" : document.substr(at, 21);
}

bool IsControl(char c) {
  return (c >= 0 && c < ' ' && c != '\n' && c != '\f') || c == 0x7F;
}

// A fund's name holding control characters, stored before the import refused them: each
// prints as "?", and every page the run counts is one page of the document, on the dot-matrix
// file as in the PDF.
TEST_F(RunTest, ControlCharactersOfTheDataNeverReachTheDocument) {
  UseDemo();
  {
    const auto funds = orbalink::Open((scratch / "run.db").string())->OpenFile("ORGPRISECHARGE");
    const auto fund = funds->Read("CRAMNE");
    fund->SetValue(1, "CAISSE \x1b@ R\fGIONALE\a\b");
    fund->DBWrite();
  }
  const CommandResult printed = Run(Args("print", "MATRIC", "out.txt"));
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  const std::string text = ReadAll(scratch / "out.txt");
  EXPECT_EQ(FundName(text), "CAISSE ?@ R?GIONALE??");
  const long pages = std::stol(printed.out.substr(printed.out.find('(') + 1));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), pages - 1);
  EXPECT_EQ(std::count_if(text.begin(), text.end(), IsControl), 0);

  const CommandResult reprinted = Run(Args("reprint", "PDF", "out.pdf"));
  ASSERT_EQ(reprinted.exitCode, 0) << reprinted.err;
  const std::string pdf = RunTool("pdftotext '" + (scratch / "out.pdf").string() + "' -");
  EXPECT_EQ(FundName(pdf), "CAISSE ?@ R?GIONALE??");
  EXPECT_EQ(std::count_if(pdf.begin(), pdf.end(), IsControl), 0);
}

TEST_F(RunTest, ANewDatabaseSelectsAndHasNothingToPrint) {
  ASSERT_EQ(Run({"db", "create", "run.db"}).exitCode, 0);
  const CommandResult unknown = Run(Args("print", "PDF", "out.pdf"));
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_EQ(unknown.err,
            "talbreno: fund code \"CRAMNE\" is not a paying fund of this database "
            "(ORGPRISECHARGE holds none)\n");
  orbalink::Open((scratch / "run.db").string())->OpenFile("ORGPRISECHARGE")->Write("CRAMNE", "C");
  const CommandResult result = Run(Args("print", "PDF", "out.pdf"));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err,
            "Message VORSALIND: Aucun bordereau à éditer.\n"
            "talbreno: there is no invoice of these funds for entity 55 up to 200206\n");
  EXPECT_FALSE(std::filesystem::exists(scratch / "out.pdf"));
}

// Codes and periods typed wrong are refused before anything is billed: the database is
// unchanged to the byte, no file is written.
TEST_F(RunTest, AFundEntityOrPeriodTheDatabaseDoesNotKnowIsRefused) {
  UseDemo();
  const std::string before = ReadAll(scratch / "run.db");
  struct Case {
    std::string option;
    std::string value;
    std::string message;
  };
  const Case cases[] = {
      {"--fund", "CRAMEN",
       "fund code \"CRAMEN\" is not a paying fund of this database (ORGPRISECHARGE holds "
       "CNRACL, CRAMNE, MSA55, ORGANIC)"},
      {"--entity", "54",
       "entity \"54\" is not this database's: the département's texts (TABLES DEPARTEMENT) "
       "are entity 55's"},
      {"--period", "209906", "period \"209906\": the year 2099 is not between 1960 and "},
      {"--period", "195912", "period \"195912\": the year 1959 is not between 1960 and "},
  };
  for (const Case& c : cases) {
    for (const char* command : {"print", "reprint"}) {
      SCOPED_TRACE(std::string(command) + " " + c.option + " " + c.value);
      std::vector<std::string> args = Args(command, "PDF", "out.pdf");
      const auto at = std::find(args.begin(), args.end(), c.option);
      ASSERT_NE(at, args.end());
      *(at + 1) = c.value;
      const CommandResult result = Run(args);
      EXPECT_EQ(result.exitCode, 2);
      EXPECT_THAT(result.err, HasSubstr(c.message));
      EXPECT_FALSE(std::filesystem::exists(scratch / "out.pdf"));
    }
  }
  EXPECT_EQ(ReadAll(scratch / "run.db"), before);
}

// A changeover day to the euro that is not a day number leaves the run unable to tell francs
// from euros: July-December 2001 would be added as euros. Refused, before anything is billed.
TEST_F(RunTest, AnUnreadableChangeoverDayIsRefusedBeforeBilling) {
  UseDemo();
  {
    const auto constants =
        orbalink::Open((scratch / "run.db").string())->OpenFile("CONSTANTESPAIE");
    DynamicArray item(constants->Read("1")->Value());
    item.SetValue(9, "abc");
    constants->Write("1", item.Value());
  }
  const std::string before = ReadAll(scratch / "run.db");
  for (const char* command : {"print", "reprint"}) {
    const CommandResult result = Run(Args(command, "PDF", "out.pdf"));
    EXPECT_EQ(result.exitCode, 2) << command;
    EXPECT_EQ(result.err,
              "talbreno: the day of the change to the euro (CONSTANTESPAIE item 1, attribute 9) "
              "is \"abc\", not a day number: the run cannot tell francs from euros (12420 is 1 "
              "January 2002)\n");
  }
  EXPECT_FALSE(std::filesystem::exists(scratch / "out.pdf"));
  EXPECT_EQ(ReadAll(scratch / "run.db"), before);
}

// Statements are kept for years, funds merge and are renamed: a fund no longer paying is still
// reprinted from what the archive holds of it, and refused only when it holds nothing.
TEST_F(RunTest, AFundNoLongerPayingIsReprintedFromTheArchive) {
  UseDemo();
  // Every activity, as the first printing bills them all.
  const auto everyActivity = [&](const std::string& command, const std::string& output) {
    std::vector<std::string> args = Args(command, "MATRIC", output);
    args.erase(std::find(args.begin(), args.end(), "--activity"), args.begin() + 9);
    return args;
  };
  ASSERT_EQ(Run(everyActivity("print", "first.txt")).exitCode, 0);
  orbalink::Open((scratch / "run.db").string())->OpenFile("ORGPRISECHARGE")->Delete("CRAMNE");
  const CommandResult again = Run(everyActivity("reprint", "again.txt"));
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_TRUE(ReadAll(scratch / "again.txt") == ReadAll(scratch / "first.txt"));

  std::vector<std::string> otherMonth = Args("reprint", "MATRIC", "may.txt");
  *(std::find(otherMonth.begin(), otherMonth.end(), "200206")) = "200205";
  for (const std::vector<std::string>& args : {Args("print", "MATRIC", "next.txt"), otherMonth}) {
    const CommandResult refused = Run(args);
    EXPECT_EQ(refused.exitCode, 2) << args[0];
    EXPECT_THAT(refused.err, HasSubstr("fund code \"CRAMNE\" is not a paying fund"));
  }
}

// A statement's PDF describes it from the data alone (numbers, département, fund and
// activity, the period's last day), so that its reprint is the first printing byte for byte.
TEST_F(RunTest, AReprintedPdfIsTheFirstPrintingByteForByte) {
  UseDemo();
  // The whole month of one fund: every activity's statement, printed then reprinted.
  const auto wholeMonth = [&](const std::string& command, const std::string& output) {
    std::vector<std::string> args = Args(command, "PDF", output);
    const auto activity = std::find(args.begin(), args.end(), "--activity");
    args.erase(activity, activity + 2);
    return Run(args).exitCode;
  };
  ASSERT_EQ(wholeMonth("print", "first.pdf"), 0);
  ASSERT_EQ(wholeMonth("reprint", "again.pdf"), 0);
  EXPECT_TRUE(ReadAll(scratch / "again.pdf") == ReadAll(scratch / "first.pdf"));
  const std::string info =
      "\n" + RunTool("pdfinfo -enc UTF-8 '" + (scratch / "first.pdf").string() + "'");
  EXPECT_THAT(info, HasSubstr("\nTitle:           Bordereaux 000049 à 000051\n"));
  EXPECT_THAT(info, HasSubstr("\nKeywords:        000049 000050 000051\n"));
  EXPECT_THAT(info,
              HasSubstr("\nSubject:         CRAMNE AM, CRAMNE AV, CRAMNE GD - période 06/2002\n"));
  EXPECT_THAT(info, HasSubstr("\nAuthor:          DÉPARTEMENT DE LA MEUSE - CONSEIL GÉNÉRAL\n"));
  EXPECT_THAT(info, HasSubstr("\nCreationDate:    Sun Jun 30 00:00:00 2002 UTC\n"));
}

// A preview prints what the run will print, marked provisional on every page, lists each
// statement and bills nothing: the database exports the same before and after, and the real
// run that follows prints the same text under the same numbers.
TEST_F(RunTest, APreviewShowsTheStatementsAndBillsNothing) {
  UseDemo();
  const std::vector<std::string> run = {"--db", "run.db", "--period", "200206", "--entity",
                                        "55",   "--fund", "CRAMNE",   "--fund", "MSA55"};
  const std::string before = Run({"db", "export", "--db", "run.db"}).out;
  std::vector<std::string> preview = {"print", "--preview"};
  preview.insert(preview.end(), run.begin(), run.end());
  const CommandResult previewed = Run(preview);
  ASSERT_EQ(previewed.exitCode, 0) << previewed.err;
  EXPECT_THAT(
      previewed.out,
      HasSubstr("  000049  CRAMNE  AM  680 invoices  85 beneficiaries  177.373,42 euros\n"));
  EXPECT_THAT(previewed.out, ::testing::ContainsRegex(
                                 "\nPreviewed 6 statements \\([0-9]+ pages\\) to "
                                 ".*/bordereaux-200206-provisoire.pdf; nothing was billed\n$"));
  EXPECT_EQ(Run({"db", "export", "--db", "run.db"}).out, before);

  std::vector<std::string> print = {"print", "--printer", "PDF"};
  print.insert(print.end(), run.begin(), run.end());
  ASSERT_EQ(Run(print).exitCode, 0);
  // In the order drawn: a preview page's mark first, beneath the rest, then the page as it
  // prints.
  const auto text = [&](const std::string& pdf) {
    return RunTool("pdftotext -raw '" + (scratch / pdf).string() + "' -");
  };
  std::string previewText = text("bordereaux-200206-provisoire.pdf");
  const std::string mark = "PROVISOIRE - non facturé\n";
  std::size_t marks = 0;
  for (std::size_t at; (at = previewText.find(mark)) != std::string::npos; ++marks) {
    previewText.erase(at, mark.size());
  }
  const std::string printed = text("bordereaux-200206.pdf");
  EXPECT_EQ(marks, static_cast<std::size_t>(std::count(printed.begin(), printed.end(), '\f')))
      << "one mark a page";
  EXPECT_EQ(previewText, printed);
  EXPECT_NE(Run({"db", "export", "--db", "run.db"}).out, before);

  preview.insert(preview.end(), {"--printer", "Nowhere"});
  EXPECT_EQ(Run(preview).exitCode, 2) << "an unknown printer";
}

// Set once, a month's reprint needs only its period and funds; the flags win over the file,
// and `config` says where each value came from.
TEST_F(RunTest, TheSettingsFileHoldsTheDatabaseEntityPrinterAndFolder) {
  UseDemo();
  std::filesystem::create_directories(scratch / ".config/talbreno");
  std::filesystem::create_directories(scratch / "juin");
  std::ofstream(scratch / ".config/talbreno/talbreno.conf")
      << "# the office\ndb = ../../run.db\nentity = 55\nprinter = MATRIC\n"
         "output-folder = ../../juin\n";
  const CommandResult config = Run({"config"});
  EXPECT_THAT(config.out, HasSubstr("read .config/talbreno/talbreno.conf\n"));
  EXPECT_THAT(config.out, HasSubstr("db = .config/talbreno/../../run.db  (from "
                                    ".config/talbreno/talbreno.conf)\n"));
  EXPECT_THAT(config.out, HasSubstr("output-folder = .config/talbreno/../../juin  (from "
                                    ".config/talbreno/talbreno.conf)\n"));

  const CommandResult printed = Run({"print", "--period", "200206", "--fund", "MSA55"});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  EXPECT_TRUE(std::filesystem::exists(scratch / "juin/bordereaux-200206.txt"));
  const CommandResult flags =
      Run({"reprint", "--period", "200206", "--fund", "MSA55", "-p", "PDF", "-o", "mine.pdf"});
  ASSERT_EQ(flags.exitCode, 0) << flags.err;
  EXPECT_TRUE(std::filesystem::exists(scratch / "mine.pdf"));

  std::ofstream(scratch / ".config/talbreno/talbreno.conf") << "colour = red\n";
  const CommandResult bad = Run({"config"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_THAT(bad.err, HasSubstr("unknown setting \"colour\""));
  std::filesystem::remove(scratch / ".config/talbreno/talbreno.conf");
  const CommandResult unset = Run({"reprint", "--period", "200206", "--fund", "MSA55"});
  EXPECT_EQ(unset.exitCode, 2);
  EXPECT_THAT(unset.err, HasSubstr("no --db given, and no db in the settings"));
}

// An office keeps its settings beside its database: the file names both the database and the
// output folder from where it lies, whatever folder the clerk starts the command in.
TEST_F(RunTest, ASettingsFilesRelativePathsAreReadFromItsFolder) {
  const std::filesystem::path office = scratch / "office";
  std::filesystem::create_directories(office / "talbreno/juin");
  std::filesystem::create_directories(scratch / "elsewhere");
  UseDemo("office/talbreno/dept.db");
  std::ofstream(office / "talbreno/talbreno.conf")
      << "db = dept.db\nentity = 55\nprinter = MATRIC\noutput-folder = juin\n";
  const std::string launcher = "env XDG_CONFIG_HOME=" + ShellWord(office.string()) +
                               " sh -c 'cd elsewhere && exec \"$0\" \"$@\"'";
  const CommandResult printed = RunTalbreno(
      scratch.Folder(), {"print", "--period", "200206", "--fund", "MSA55"}, "", launcher);
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  EXPECT_TRUE(std::filesystem::exists(office / "talbreno/juin/bordereaux-200206.txt"));
  EXPECT_EQ(FilesIn(scratch / "elsewhere"), std::vector<std::string>{});
}

// Only a relative path of a file is read from the file's folder: an absolute path, a
// database server's address, the in-memory database and the environment's database are
// used as they stand.
TEST(SettingsTest, OnlyAFilesRelativePathsAreReadFromItsFolder) {
  Scratch scratch;
  const std::filesystem::path file = scratch / "conf/talbreno.conf";
  std::filesystem::create_directories(scratch / "conf");
  const std::pair<std::string, std::string> cases[] = {
      {"db = dept.db", (scratch / "conf/dept.db").string()},
      {"db = ../data/dept.db", (scratch / "conf/../data/dept.db").string()},
      {"db = /srv/dept.db", "/srv/dept.db"},
      {"db = postgresql://clerk@server/dept", "postgresql://clerk@server/dept"},
      {"db = :memory:", ":memory:"},
      {"output-folder = juin", (scratch / "conf/juin").string()},
      {"printer = MATRIC", "MATRIC"},
      {"entity = 55", "55"},
  };
  for (const auto& [line, expected] : cases) {
    std::ofstream(file) << line << "\n";
    const app::Settings settings = app::Settings::From({file}, std::nullopt);
    const std::string name = line.substr(0, line.find(' '));
    ASSERT_TRUE(settings.Get(name)) << line;
    EXPECT_EQ(settings.Get(name)->value, expected) << line;
  }
  const app::Settings environment = app::Settings::From({file}, "dept.db");
  EXPECT_EQ(environment.Get("db")->value, "dept.db");
}

TEST_F(RunTest, TheDatabaseMayComeFromTheEnvironmentAndShortOptionsWork) {
  UseDemo();
  const CommandResult result = RunTalbreno(scratch.Folder(),
                                           {"print", "--period", "200206", "--entity", "55",
                                            "--fund", "MSA55", "-p", "MATRIC", "-o", "out.txt"},
                                           "", "TALBRENO_DB=run.db");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(std::filesystem::exists(scratch / "out.txt"));
  EXPECT_EQ(Run({"--version"}).out, "talbreno 0.1\n");
}

TEST_F(RunTest, AReprintWithNothingArchivedPrintsNothing) {
  UseDemo();
  const CommandResult result = Run(Args("reprint", "PDF", "out.pdf"));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err,
            "talbreno: nothing printed: no archived statement of entity 55, activity AM for "
            "these funds in 200206\n");
  EXPECT_FALSE(std::filesystem::exists(scratch / "out.pdf"));
}

// The control goes on past a failing archive generation; the command does not.
TEST_F(RunTest, AFailingArchiveGenerationEndsInFailureAndPrintsNothing) {
  UseDemo();
  ASSERT_EQ(
      Run({"db", "import", "--db", "run.db"},
          R"({"file":"FACTURORG","key":"9999999","attributes":["100001","X","CRAMNE","2002"]})")
          .exitCode,
      0);
  const CommandResult result = Run(Args("print", "PDF", "out.pdf"));
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_THAT(result.err, StartsWith("talbreno: server program GENEREARCHIVETALBRENO failed"));
  EXPECT_FALSE(std::filesystem::exists(scratch / "out.pdf"));
}

// A spooler with one queue that refuses every job.
class RefusingSpooler : public platform::Spooler {
 public:
  std::vector<platform::Destination> Destinations() override { return {{"Laser", true}}; }
  void Submit(const std::string& destination, const std::filesystem::path&, const std::string&,
              bool) override {
    throw platform::PrinterError("printer " + destination + " refused the job");
  }
};

TEST_F(RunTest, AJobTheSpoolerRefusesIsAFailure) {
  UseDemo();
  const app::RunRequest request = Request("Laser");
  std::istringstream in;
  std::ostringstream out, err;
  app::Console console{in, out, err};
  RefusingSpooler spooler;
  EXPECT_EQ(app::RunStatements(request, spooler, console), app::ExitCode::kFailure);
  // The statements are archived, their invoices billed and each printed whole into the job
  // the spooler refused: the run names them and the command that prints them again, and its
  // last line is the cause.
  const std::string said = err.str();
  EXPECT_NE(said.find("the run archived 3 statements and billed their invoices, and printed "
                      "them whole, but their document was not delivered: 55AMMSA55200206000049 "
                      "55AVMSA55200206000050 55GDMSA55200206000051\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("\n  talbreno reprint --db " + (scratch.Folder() / "run.db").string() +
                      " --period 200206 --entity 55 --fund MSA55 --printer Laser"),
            std::string::npos)
      << said;
  EXPECT_TRUE(said.ends_with("\ntalbreno: printing failed: printer Laser refused the job\n"))
      << said;
  EXPECT_EQ(out.str(), "");
}

// The demo's PDF is the file printer's, even beside a queue named "PDF" (cups-pdf's name).
TEST_F(RunTest, ThePdfFilePrinterIsTheCollectionsOwn) {
  UseDemo();
  class QueueNamedPdf : public RefusingSpooler {
    std::vector<platform::Destination> Destinations() override { return {{"PDF", true}}; }
  } spooler;
  app::RunRequest request = Request("PDF");
  std::istringstream in;
  std::ostringstream out, err;
  app::Console console{in, out, err};
  EXPECT_THROW(app::RunStatements(request, spooler, console), app::BadInput)
      << "the name alone is ambiguous";
  request.printer.reset();
  request.onPdfFilePrinter = true;
  EXPECT_EQ(app::RunStatements(request, spooler, console), app::ExitCode::kDone) << err.str();
  EXPECT_THAT(out.str(), ::testing::EndsWith(") to " + (scratch / "out.pdf").string() + "\n"));
}

// No queue: the two file printers only.
class NoSpooler : public platform::Spooler {
 public:
  std::vector<platform::Destination> Destinations() override { return {}; }
  void Submit(const std::string&, const std::filesystem::path&, const std::string&, bool) override {
  }
};

TEST_F(RunTest, OnATerminalTheCountsGrowOnOneLine) {
  UseDemo();
  const app::RunRequest request = Request("PDF");
  std::istringstream in;
  std::ostringstream out, err;
  app::Console console{in, out, err, false, true};
  NoSpooler spooler;
  ASSERT_EQ(app::RunStatements(request, spooler, console), app::ExitCode::kDone) << err.str();
  std::smatch printed;
  const std::string report = out.str();
  ASSERT_TRUE(std::regex_search(
      report, printed, std::regex("^Printed ([0-9]+) statements? \\(([0-9]+ pages?)\\) to ")));
  const std::string total = printed[1].str();
  // The statements print while the generation archives them: the first counts may come before
  // it has said how many it archived, and are then out of none.
  const std::string first = "printed 1(/" + total + " statements| statement), ";
  EXPECT_TRUE(
      std::regex_search(err.str(), std::regex("^\\r" + first + "1 page\\r" + first + "2 pages")))
      << err.str();
  // The last counts shown are the run's.
  EXPECT_THAT(err.str(), ::testing::EndsWith("\rprinted " + total + "/" + total + " statements, " +
                                             printed[2].str() + "\n"));
}

// An export and an import of the whole demo database count their items on one line, out of
// the total, the last count being the whole.
TEST_F(RunTest, OnATerminalImportAndExportCountTheirItemsOutOfTheTotal) {
  UseDemo();
  std::istringstream in;
  std::ostringstream out, err;
  app::Console console{in, out, err, false, true};
  const long items = app::ExportItems(scratch / "run.db", std::nullopt, console);
  ASSERT_GT(items, 2048);
  const std::string total = app::Grouped(items);
  EXPECT_THAT(err.str(), ::testing::MatchesRegex("(\r[0-9,]+/" + total + " items)+\n"));
  EXPECT_THAT(err.str(), ::testing::EndsWith("\r" + total + "/" + total + " items\n"));

  app::CreateDatabase(scratch / "copy.db");
  std::istringstream lines(out.str());
  std::ostringstream imported;
  app::Console importing{lines, imported, imported, false, true};
  EXPECT_EQ(app::ImportItems(scratch / "copy.db", lines, "lines", importing, items).items, items);
  EXPECT_THAT(imported.str(), ::testing::EndsWith("\r" + total + "/" + total + " items\n"));
  // From a stream whose length is not known, the count alone.
  app::CreateDatabase(scratch / "again.db");
  std::istringstream again(out.str());
  std::ostringstream counted;
  app::Console streaming{again, counted, counted, false, true};
  app::ImportItems(scratch / "again.db", again, "lines", streaming);
  EXPECT_THAT(counted.str(), ::testing::EndsWith("\r" + total + " items\n"));
  EXPECT_EQ(app::Grouped(1166725), "1,166,725");
  EXPECT_EQ(app::Grouped(999), "999");
}

}  // namespace
}  // namespace talbreno::testing
