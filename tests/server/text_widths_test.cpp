/*
 * Builds one set of statement texts known to fit, then for each case applies a single change and
 * gathers where every text would be placed. It collects the department's places, then the fund's
 * and the activity's. It checks that FirstTooLong finds nothing, or else reports the expected
 * file, attribute, value and room. Each case starts again from Fitting(), so no change carries
 * into the next case.
 */
#include <gtest/gtest.h>

#include <functional>

#include "server/TextWidths.h"

namespace server {
namespace {

// The demo's texts, which fit: each case changes one or two and says what, if anything, the
// statement has no room for.
StatementTexts Fitting() {
  StatementTexts texts;
  texts.department = "DÉPARTEMENT DE LA MEUSE - CONSEIL GÉNÉRAL";
  texts.service = {"Direction de la Solidarité", "Mission Ordonnancement"};
  texts.town = "Bar-le-Duc";
  texts.signatories = {"Le Chef du Service Prestations", "Le Président du Conseil Général"};
  texts.visas = {"Vu et vérifié,", "", "Pour le Président, par délégation,",
                 "Le Directeur de la Solidarité", ""};
  texts.mention1 = "Bordereau à retourner au Payeur Départemental revêtu du visa de l'ordonnateur.";
  texts.fundName = "CAISSE RÉGIONALE D'ASSURANCE MALADIE DU NORD-EST";
  texts.fundAddress = {"Service de l'Action Sociale", "2 rue de Metz"};
  texts.fundPostcode = "54017";
  texts.fundTown = "NANCY CEDEX";
  texts.activityLabel = "aide ménagère";
  texts.activityTitle = "BORDEREAU DES FACTURES D'AIDE MÉNAGÈRE À DOMICILE";
  return texts;
}

// The department's places come first, then the fund "CRAMNE" and the activity "AM", so
// FirstTooLong is given all three groups in that order.
std::optional<PlacedText> TooLong(const StatementTexts& texts) {
  std::vector<PlacedText> placed = DepartmentPlaces(texts);
  for (auto more : {FundPlaces("CRAMNE", texts), ActivityPlaces("AM", texts)}) {
    placed.insert(placed.end(), more.begin(), more.end());
  }
  return FirstTooLong(placed);
}

TEST(TextWidthsTest, EveryTextPrintsWholeOrIsNamedWithTheRoomItHas) {
  struct Case {
    const char* what;
    std::function<void(StatementTexts&)> change;
    std::string file;  // "": every text fits
    // attribute, value and room are compared only when file is not empty.
    long attribute = 0;
    long value = 0;
    std::size_t room = 0;
  };
  // thirty has 30 characters and fortyThree has 43, the lengths the case names give.
  const std::string thirty = "Boulogne-Billancourt-sur-Seine";
  const std::string fortyThree = "Le Chef du Service des Prestations Sociales";
  const Case cases[] = {
      {"the demo's texts", [](StatementTexts&) {}, ""},
      // "Fait à ..., le dd/mm/yyyy" of 52 characters: the signatories follow it.
      {"a town of thirty characters", [&](StatementTexts& t) { t.town = thirty; }, ""},
      {"a signatory of 43 characters beside it",
       [&](StatementTexts& t) {
         t.town = thirty;
         t.signatories[0] = fortyThree;
       },
       ""},
      {"the second signatory pushed past the page",
       [&](StatementTexts& t) {
         t.town = thirty;
         t.signatories = {fortyThree, "Le Président du Conseil Général de la Meuse"};
       },
       "TABLES", 5, 2, 35},
      {"a town alone too long for the line",
       [](StatementTexts& t) { t.town = std::string(111, 'x'); }, "TABLES", 4, 1, 110},
      {"a top line into the page number",
       [](StatementTexts& t) { t.department = std::string(121, 'D'); }, "TABLES", 1, 1, 120},
      {"a last visa past column 132",
       [](StatementTexts& t) { t.visas[2] = "Pour le Président et par délégation,"; }, "TABLES", 6,
       3, 35},
      {"the second visa after a long first one",
       [](StatementTexts& t) {
         // Only two visas remain, and the second, of 20 characters, has room for 19.
         t.visas = {std::string(60, 'v'), std::string(20, 'w')};
       },
       "TABLES", 6, 2, 19},
      {"a mention", [](StatementTexts& t) { t.mention2 = std::string(133, 'm'); }, "TABLES", 8, 1,
       132},
      {"a fund's name past its 86th character",
       [](StatementTexts& t) { t.fundName = std::string(87, 'F'); }, "ORGPRISECHARGE", 1, 1, 86},
      {"a fund's town before the statement's amount",
       [](StatementTexts& t) { t.fundTown = std::string(65, 'T'); }, "ORGPRISECHARGE", 4, 1, 64},
      {"an activity's title from column 50",
       [](StatementTexts& t) { t.activityTitle = std::string(84, 'A'); }, "ACTIVITES", 2, 1, 83},
      {"an activity's label within its sentence",
       [](StatementTexts& t) { t.activityLabel = std::string(66, 'a'); }, "ACTIVITES", 1, 1, 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StatementTexts texts = Fitting();
    c.change(texts);
    const auto tooLong = TooLong(texts);
    if (c.file.empty()) {
      // The message is built only when the expectation fails, that is when tooLong holds a value,
      // so dereferencing it there is sound.
      EXPECT_FALSE(tooLong) << tooLong->text;
      continue;
    }
    // On failure ASSERT_TRUE returns from the whole test, so the fields below are never read from
    // an empty optional, and the remaining cases are not run.
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->file, c.file);
    EXPECT_EQ(tooLong->attribute, c.attribute);
    EXPECT_EQ(tooLong->value, c.value);
    EXPECT_EQ(tooLong->room, c.room);
  }
}

}  // namespace
}  // namespace server
