#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/Command.h"
#include "tests/app/DemoFixture.h"

namespace talbreno::testing {
namespace {

using ::testing::HasSubstr;

constexpr const char* kFrench = "env LC_ALL=fr_FR.UTF-8";
constexpr const char* kEnglish = "env LC_ALL=en_US.UTF-8";

// The command line speaks French to a French locale and English to any other, the printed
// statements being the same in both.
class LanguageTest : public DemoFixture {
 protected:
  CommandResult Run(const std::vector<std::string>& args, const char* locale) {
    return RunTalbreno(scratch.Folder(), args, "", locale);
  }
};

struct Said {
  std::vector<std::string> args;
  int exitCode;
  std::string french;
  std::string english;
};

TEST_F(LanguageTest, MessagesHelpAndParserErrorsFollowTheLocale) {
  UseDemo();
  const std::vector<std::string> june = {"--db", "run.db", "--entity", "55", "--fund", "CRAMNE"};
  const auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), june.begin(), june.end());
    return args;
  };
  const std::vector<Said> cases = {
      {{"--help"}, 0, "Codes de sortie :\n  0  imprimé (ou fait)", "Exit codes:\n  0  printed"},
      {{"print", "--help"},
       0,
       "  --period TEXTE OBLIGATOIRE  Période de l'édition, AAAAMM",
       "  --period TEXT REQUIRED      Period of the run, YYYYMM"},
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
  for (const Said& said : cases) {
    const CommandResult french = Run(said.args, kFrench);
    const CommandResult english = Run(said.args, kEnglish);
    EXPECT_EQ(french.exitCode, said.exitCode) << said.args.front() << french.err;
    EXPECT_EQ(english.exitCode, said.exitCode) << said.args.front() << english.err;
    EXPECT_THAT(french.out + french.err, HasSubstr(said.french));
    EXPECT_THAT(english.out + english.err, HasSubstr(said.english));
  }
}

TEST_F(LanguageTest, APreviewSpeaksTheLocaleAndPrintsTheSameStatements) {
  UseDemo();
  const std::vector<std::string> preview = {"print",    "--preview", "--db",     "run.db",
                                            "--period", "200206",    "--entity", "55",
                                            "--fund",   "CRAMNE",    "--force"};
  const CommandResult french = Run(preview, kFrench);
  ASSERT_EQ(french.exitCode, 0) << french.err;
  EXPECT_THAT(french.out, HasSubstr("Aperçu : les bordereaux tels qu'ils s'imprimeront"));
  EXPECT_THAT(french.out, HasSubstr("  000049  CRAMNE  AM  680 factures  85 bénéficiaires  "
                                    "177.373,42 euros\n"));
  EXPECT_THAT(french.out, ::testing::ContainsRegex("\nAperçu de [0-9]+ bordereaux \\([0-9]+ "
                                                   "pages\\) dans .*; rien n'a été facturé\n$"));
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
