/*
 * Runs the built talbreno binary under a French and an English locale and checks that help, parser
 * errors, the causes of common failures and a preview's report come out in the locale's language,
 * while the printed statements stay the same. The fixture tests each copy the demo database into
 * the scratch folder with UseDemo before any run, so every run starts from the same data. The
 * plural test works inside this process instead: FrenchMessages switches the process's message
 * locale to French and binds the talbreno catalog for one scope, and restores both when it is
 * destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/StatementSummary.h"
#include "base/Translation.h"
#include "tests/app/Command.h"
#include "tests/app/DemoFixture.h"

namespace talbreno::testing {
namespace {

using ::testing::HasSubstr;

// These are command prefixes, not locale names: the second test appends more variable assignments
// after them, e.g. "env LC_ALL=fr_FR.UTF-8 CUPS_SERVER=/nonexistent/cups.sock".
constexpr const char* kFrench = "env LC_ALL=fr_FR.UTF-8";
constexpr const char* kEnglish = "env LC_ALL=en_US.UTF-8";

// The command line speaks French to a French locale and English to any other, the printed
// statements being the same in both.
class LanguageTest : public DemoFixture {
 protected:
  // Each call starts a separate process in the scratch folder, so the locale prefix applies to
  // that one run only and never to this test process.
  CommandResult Run(const std::vector<std::string>& args, const char* locale) {
    return RunTalbreno(scratch.Folder(), args, "", locale);
  }
};

// One case: the arguments, the exit code both languages must give, and a piece of text each
// language's output must contain.
struct Said {
  std::vector<std::string> args;
  int exitCode;
  std::string french;
  std::string english;
};

TEST_F(LanguageTest, MessagesHelpAndParserErrorsFollowTheLocale) {
  UseDemo();
  // Options a run needs to get past parsing and open the database. They are appended by `with`, so
  // a case fails on its own point rather than on a missing option: with({"print", "--period",
  // "2002"}) gives print --period 2002 --db run.db --entity 55 --fund CRAMNE.
  const std::vector<std::string> june = {"--db", "run.db", "--entity", "55", "--fund", "CRAMNE"};
  const auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), june.begin(), june.end());
    return args;
  };
  // Exit code 0 is expected for help and the printer list, 2 for a usage error, and 1 when a run
  // reaches the printer choice without one.
  const std::vector<Said> cases = {
      {{"--help"}, 0, "Codes de sortie :\n  0  imprimé (ou fait)", "Exit codes:\n  0  printed"},
      {{"print", "--help"},
       0,
       "  --period AAAAMM OBLIGATOIRE Période de l'édition, AAAAMM",
       "  --period YYYYMM REQUIRED    Period of the run, YYYYMM"},
      {{"reprint", "--help"},
       0,
       "  -p,--printer IMPRIMANTE     Nom ou numéro",
       "  -p,--printer PRINTER        Printer name or index"},
      {{"reprint", "--help"}, 0, "  --wait SECONDES  ", "  --wait SECONDS  "},
      {{"words", "--help"},
       0,
       "Usage: talbreno words [OPTIONS] MONTANT\n",
       "Usage: talbreno words [OPTIONS] AMOUNT\n"},
      {{"printers"}, 0, "écrit bordereaux-PÉRIODE.pdf", "writes bordereaux-PERIOD.pdf"},
      {{"words", "12a"},
       2,
       "talbreno: le montant « 12a » ne peut pas s'écrire en toutes lettres : les unités ne "
       "sont pas toutes des chiffres",
       "talbreno: amount \"12a\" cannot be written in words: the units are not all digits"},
      {{"frobnicate"},
       2,
       "talbreno: commande inconnue « frobnicate » : les commandes sont print",
       "talbreno: unknown command \"frobnicate\": the commands are print"},
      {{"print", "--perod", "200206", "--fund", "CRAMNE"},
       2,
       "talbreno: option inconnue --perod pour talbreno print (voir talbreno print --help)",
       "talbreno: unknown option --perod for talbreno print (see talbreno print --help)"},
      // A short option's value may be attached: -ojune.pdf is -o june.pdf, not unknown.
      {{"print", "-ojune.pdf", "--fund", "CRAMNE"},
       2,
       "talbreno: --period est obligatoire",
       "talbreno: --period is required"},
      {{"print", "--fund", "CRAMNE"},
       2,
       "talbreno: --period est obligatoire (voir talbreno --help)",
       "talbreno: --period is required (see talbreno --help)"},
      {with({"print", "--period", "2002"}), 2,
       "talbreno: la période « 2002 » n'est pas AAAAMM (six chiffres, le mois de 01 à 12)",
       "talbreno: period \"2002\" is not YYYYMM (six digits, the month 01 to 12)"},
      // What the user typed is printed back as typed, never read as the message's own marks.
      {{"print", "--db", "run.db", "--period", "200206", "--entity", "55", "--fund", "{1}{2}"},
       2,
       "talbreno: le code de caisse « {1}{2} » n'est pas",
       "talbreno: fund code \"{1}{2}\" is not a paying fund of this database (ORGPRISECHARGE "
       "holds CNRACL, CRAMNE"},
      {with({"print", "--period", "200206"}), 1,
       "aucune imprimante choisie (pas de --printer ni de terminal où la demander)",
       "no printer chosen (no --printer and no terminal to ask at)"},
  };
  // The expected text is looked for in the standard output and the error stream joined together,
  // so a case does not fix which stream carries it.
  for (const Said& said : cases) {
    const CommandResult french = Run(said.args, kFrench);
    const CommandResult english = Run(said.args, kEnglish);
    EXPECT_EQ(french.exitCode, said.exitCode) << said.args.front() << french.err;
    EXPECT_EQ(english.exitCode, said.exitCode) << said.args.front() << english.err;
    EXPECT_THAT(french.out + french.err, HasSubstr(said.french));
    EXPECT_THAT(english.out + english.err, HasSubstr(said.english));
  }
}

// The common failures read as French sentences, the database's and the print server's causes
// included; a server's own words appear only after a sentence of ours.
TEST_F(LanguageTest, TheCausesOfCommonFailuresFollowTheLocale) {
  // Two copies of the demo are made: run.db stays whole and damaged.db is corrupted below.
  UseDemo();
  UseDemo("damaged.db");
  {
    // Overwrites 40 pages of 4096 bytes with 0xff, starting at offset 5 × 4096 = 20480. The first
    // five pages are left as they were, so the expected failure is corruption met while running a
    // SELECT. The block closes the stream so the writes reach the file before any run.
    std::fstream damaged(scratch / "damaged.db", std::ios::in | std::ios::out | std::ios::binary);
    damaged.seekp(5 * 4096);
    const std::string garbage(40 * 4096, '\xff');
    damaged.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  // A text file with a .db name, for the "not a SQLite database" case, whose exit code is 2 rather
  // than 3.
  std::ofstream(scratch / "notes.db") << "not a database\n";
  // The database always lands at index 2 of the arguments, which the failure messages below print
  // to say which case failed.
  const auto print = [](const std::string& database, const std::string& printer) {
    return std::vector<std::string>{"print",    "--db",     database,  "--period", "200206",
                                    "--entity", "55",       "--fund",  "CRAMNE",   "--printer",
                                    printer,    "--output", "june.pdf"};
  };
  struct Failure {
    std::vector<std::string> args;
    std::string environment;
    int exitCode;
    std::string french;
    std::string english;
  };
  // The server cases give exit code 3. The PostgreSQL case's expected text echoes the URL without
  // ":secret", so the password typed on the command line must not appear in the message.
  const Failure cases[] = {
      {print("run.db", "Laser"), "CUPS_SERVER=/nonexistent/cups.sock", 3,
       "talbreno: l'imprimante « Laser » ne peut être cherchée : impossible de joindre le "
       "serveur d'impression /nonexistent/cups.sock",
       "talbreno: printer \"Laser\" cannot be looked for: cannot reach the print server "
       "/nonexistent/cups.sock"},
      {print("notes.db", "PDF"), "", 2,
       "talbreno: « notes.db » n'est pas une base de données Talbreno : ce n'est pas une base "
       "SQLite ; elle a été laissée telle quelle\n",
       "talbreno: 'notes.db' is not a Talbreno database: it is not a SQLite database; it was "
       "left as it was\n"},
      {print("postgresql://clerk:secret@/dept?host=/nonexistent", "PDF"), "", 3,
       "talbreno: impossible de joindre le serveur de base de données de "
       "« postgresql://clerk@/dept?host=/nonexistent » : ",
       "talbreno: cannot connect to the database server of "
       "'postgresql://clerk@/dept?host=/nonexistent': "},
      {print("damaged.db", "PDF"), "", 3,
       "la base de données « damaged.db » est endommagée (son contenu est corrompu), en "
       "exécutant SELECT ",
       "the database 'damaged.db' is damaged (its content is corrupt), while running SELECT "},
  };
  for (const Failure& failure : cases) {
    // The case's extra assignments follow the locale's; an empty one only adds a trailing space to
    // the prefix.
    const CommandResult french =
        Run(failure.args, (std::string(kFrench) + " " + failure.environment).c_str());
    const CommandResult english =
        Run(failure.args, (std::string(kEnglish) + " " + failure.environment).c_str());
    EXPECT_EQ(french.exitCode, failure.exitCode) << failure.args[2] << french.err;
    EXPECT_EQ(english.exitCode, failure.exitCode) << failure.args[2] << english.err;
    EXPECT_THAT(french.err, HasSubstr(failure.french));
    EXPECT_THAT(english.err, HasSubstr(failure.english));
    // No failing case may leave the named output, june.pdf, behind.
    EXPECT_FALSE(std::filesystem::exists(scratch / "june.pdf"));
  }
}

// This process's messages in French, from the catalog the build compiled, for one scope.
class FrenchMessages {
 public:
  // setlocale with a null locale only queries, so saved_ keeps the name to restore. LANGUAGE is
  // unset because GNU gettext lets it override LC_MESSAGES. Available() is false when the system
  // lacks fr_FR.UTF-8. TALBRENO_CATALOGS is the catalog folder given by the build.
  FrenchMessages() : saved_(std::setlocale(LC_MESSAGES, nullptr)) {
    if (const char* language = std::getenv("LANGUAGE")) savedLanguage_ = language;
    unsetenv("LANGUAGE");
    available_ = std::setlocale(LC_MESSAGES, "fr_FR.UTF-8") != nullptr;
    bindtextdomain("talbreno", TALBRENO_CATALOGS);
    bind_textdomain_codeset("talbreno", "UTF-8");
  }
  // If LANGUAGE was unset before construction, it stays unset after destruction.
  ~FrenchMessages() {
    std::setlocale(LC_MESSAGES, saved_.c_str());
    if (savedLanguage_) setenv("LANGUAGE", savedLanguage_->c_str(), 1);
  }
  // Copying is deleted so the saved locale is restored exactly once.
  FrenchMessages(const FrenchMessages&) = delete;
  FrenchMessages& operator=(const FrenchMessages&) = delete;
  bool Available() const { return available_; }

 private:
  std::string saved_;
  std::optional<std::string> savedLanguage_;
  bool available_ = false;
};

// A count takes the plural form its language gives it: French counts 0 and 1 as one.
TEST(PluralTest, ACountTakesItsLanguagesPluralForm) {
  // Formats one summary line through WriteSummary; the counts are passed as strings, just as they
  // are printed.
  const auto line = [](const char* invoices, const char* beneficiaries) {
    std::ostringstream out;
    app::WriteSummary({"000049", "CRAMNE", "AM", invoices, beneficiaries, "12,00 euros"}, out);
    return out.str();
  };
  // These English checks run before FrenchMessages exists, under the process's own locale; in
  // English, 0 takes the plural.
  EXPECT_EQ(line("1", "1"), "  000049  CRAMNE  AM  1 invoice  1 beneficiary  12,00 euros\n");
  EXPECT_EQ(line("0", "2"), "  000049  CRAMNE  AM  0 invoices  2 beneficiaries  12,00 euros\n");
  const FrenchMessages french;
  if (!french.Available()) GTEST_SKIP() << "no French locale on this system";
  // In French, 0 and 1 both take the singular ("0 facture") and 2 or more the plural.
  const std::pair<std::pair<const char*, const char*>, std::string> cases[] = {
      {{"1", "1"}, "1 facture  1 bénéficiaire"},
      {{"0", "2"}, "0 facture  2 bénéficiaires"},
      {{"680", "85"}, "680 factures  85 bénéficiaires"},
  };
  for (const auto& [counts, said] : cases) {
    EXPECT_EQ(line(counts.first, counts.second),
              "  000049  CRAMNE  AM  " + said + "  12,00 euros\n");
  }
  // TrCount picks the form from its third argument and fills {1} and {2} from the list. With n = 1
  // it gives "1/1 bordereau"; with n = 4 it gives "3/4 bordereaux", where the list's "3" is
  // printed as is and not counted.
  EXPECT_EQ(TrCount("{1}/{2} statement", "{1}/{2} statements", 1, {"1", "1"}), "1/1 bordereau");
  EXPECT_EQ(TrCount("{1}/{2} statement", "{1}/{2} statements", 4, {"3", "4"}), "3/4 bordereaux");
}

TEST_F(LanguageTest, APreviewSpeaksTheLocaleAndPrintsTheSameStatements) {
  UseDemo();
  // --preview writes a provisional document without billing; --force lets the second run replace
  // the file the first one wrote.
  const std::vector<std::string> preview = {"print",    "--preview", "--db",     "run.db",
                                            "--period", "200206",    "--entity", "55",
                                            "--fund",   "CRAMNE",    "--force"};
  const CommandResult french = Run(preview, kFrench);
  ASSERT_EQ(french.exitCode, 0) << french.err;
  EXPECT_THAT(french.out, HasSubstr("Aperçu : les bordereaux tels qu'ils s'imprimeront"));
  // The French line groups thousands with dots and the decimals with a comma: 177.373,42.
  EXPECT_THAT(french.out, HasSubstr("  000049  CRAMNE  AM  680 factures  85 bénéficiaires  "
                                    "177.373,42 euros\n"));
  EXPECT_THAT(french.out, ::testing::ContainsRegex("\nAperçu de [0-9]+ bordereaux \\([0-9]+ "
                                                   "pages\\) dans .*; rien n'a été facturé\n$"));
  // Both runs write this same file, so the French text is extracted before the English run
  // replaces it.
  const std::string pdf = (scratch / "bordereaux-200206-provisoire.pdf").string();
  const std::string frenchText = RunTool("pdftotext -layout '" + pdf + "' -");

  const CommandResult english = Run(preview, kEnglish);
  ASSERT_EQ(english.exitCode, 0) << english.err;
  EXPECT_THAT(english.out, HasSubstr("nothing was billed\n"));
  EXPECT_EQ(RunTool("pdftotext -layout '" + pdf + "' -"), frenchText);
  EXPECT_THAT(frenchText, HasSubstr("Montant : 177.373,42 euros"));
}

}  // namespace
}  // namespace talbreno::testing
