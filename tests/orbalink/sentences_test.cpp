/*
 * Runs selection sentences against stores and checks the keys they return and the errors they
 * raise. A fixture fills an invoice file and its dictionary on each store kind, and a builder
 * makes the statement run's sentence from four funds and a period; its tests check which invoices
 * come back and in what sort order. Other tests select archive keys by prefix, feed malformed
 * sentences whose error number, message and status must agree, and run sentences too long or too
 * deeply nested to be read by recursing once per criterion.
 */
#include <gtest/gtest.h>

#include "orbalink/Orbalink.h"
#include "tests/orbalink/Helpers.h"
#include "tests/support/BothStores.h"

namespace orbalink {
namespace {

using namespace orbalink::testing;
using talbreno::DynamicArray;

// The invoice file as the statement run reads it: attribute 10 is set once an invoice is
// billed; fund, period, name and civil-aid file number are fields of its dictionary.
class InvoiceSelectionTest : public talbreno::testing::BothStoresTest {
 protected:
  void SetUp() override {
    BothStoresTest::SetUp();
    // Returns at once when the base skips this store kind, before anything is opened.
    if (IsSkipped()) return;
    store_ = place().Open();
    store_->CreateFile("FACTURORG");
    store_->DefineField("FACTURORG", "OrgaFacturOrg", Field{2, Justification::kLeft, true});
    store_->DefineField("FACTURORG", "PeriodeFacturOrg", Field{3, Justification::kLeft, true});
    store_->DefineField("FACTURORG", "NomPrenomFacturOrg", Field{4});
    store_->DefineField("FACTURORG", "CivilAideFacturOrg", Field{5});
    store_->DefineField("FACTURORG", "10", Field{10, Justification::kLeft, true});
    // Each invoice covers one case: I01 to I04 pass with funds A to D, I05 has fund E, I06 a
    // period after 200612, I07 a filled attribute 10 and I08 an empty fund.
    Invoice("I01", "A", "200612", "MARTIN Paul", "77", "");
    Invoice("I02", "B", "200611", "DUPONT Anne", "12", "");
    Invoice("I03", "C", "200612", "DUPONT Anne", "11", "");
    Invoice("I04", "D", "200612", "DUPONT Anne", "10", "");
    Invoice("I05", "E", "200612", "ALBERT Jean", "01", "");        // another fund
    Invoice("I06", "A", "200701", "ALBERT Jean", "02", "");        // after the period
    Invoice("I07", "A", "200610", "ZOLA Emile", "03", "B2006-4");  // billed already
    Invoice("I08", "", "200612", "SANS Caisse", "04", "");
  }

  // Attribute 1 is FACT- plus the key, so a test can tell from it which item came back; attributes
  // 2 to 5 and 10 are the ones the dictionary names in SetUp.
  void Invoice(const std::string& key, const std::string& fund, const std::string& period,
               const std::string& name, const std::string& civil, const std::string& billed) {
    DynamicArray item;
    item.SetValue(1, "FACT-" + key);
    item.SetValue(2, fund);
    item.SetValue(3, period);
    item.SetValue(4, name);
    item.SetValue(5, civil);
    item.SetValue(10, billed);
    store_->OpenFile("FACTURORG")->Write(key, item.Value());
  }

  // Selects unbilled invoices (attribute 10 empty) whose fund equals any of a to d and whose
  // period is at most period, sorted by period, then name, then civil-aid number. An empty
  // argument yields an OR = "" term, which matches invoices without fund.
  static std::string Sentence(const std::string& a, const std::string& b, const std::string& c,
                              const std::string& d, const std::string& period) {
    return "SSELECT FACTURORG AVEC 10 = \"\" AND AVEC OrgaFacturOrg = \"" + a + "\" OR = \"" + b +
           "\" OR = \"" + c + "\" OR = \"" + d + "\" AND AVEC PeriodeFacturOrg <= \"" + period +
           "\" PAR PeriodeFacturOrg PAR NomPrenomFacturOrg PAR CivilAideFacturOrg";
  }

  std::shared_ptr<Store> store_;
};
TALBRENO_ON_BOTH_STORES(InvoiceSelectionTest);

// I02 comes first for its period 200611; in 200612 DUPONT Anne's I04 (civil 10) precedes I03
// (civil 11), then MARTIN Paul's I01. The wanted list "0 1" brings attribute 1 along with the key,
// so FACT-I02 is read back from the answer.
TEST_P(InvoiceSelectionTest, FourFundsUpToThePeriodNotYetBilled) {
  std::int32_t status = 0;
  auto list =
      store_->Select(Query(Sentence("A", "B", "C", "D", "200612"), "FACTURORG", "0 1"), "", status);
  EXPECT_EQ(Keys(*list), (std::vector<std::string>{"I02", "I04", "I03", "I01"}));
  EXPECT_EQ(list->Value(1, 2), "FACT-I02");
}

TEST_P(InvoiceSelectionTest, EmptyFundElementsAlsoAskForInvoicesWithoutFund) {
  // Fund A with three empty elements gives I01 and I08, MARTIN sorting before SANS; with fund X
  // only the fundless I08 remains.
  EXPECT_EQ(SelectKeys(*store_, Sentence("A", "", "", "", "200612"), "FACTURORG"),
            (std::vector<std::string>{"I01", "I08"}));
  EXPECT_EQ(SelectKeys(*store_, Sentence("X", "", "", "", "200612"), "FACTURORG"),
            (std::vector<std::string>{"I08"}));
}

TEST_P(InvoiceSelectionTest, MarkedFundRepeatsThePeriodSortWithoutChangingTheOrder) {
  std::string sentence = Sentence("A", "B", "C", "D", "200612");
  // Inserted before the first PAR, this makes the sentence sort by period twice in a row; the
  // repeat adds nothing, so the order matches the four-fund test.
  sentence.insert(sentence.find(" PAR "), " PAR PeriodeFacturOrg");
  EXPECT_EQ(SelectKeys(*store_, sentence, "FACTURORG"),
            (std::vector<std::string>{"I02", "I04", "I03", "I01"}));
}

TEST(ArchiveSelectionTest, EveryKeyStartingWithThePrefixInKeyOrder) {
  auto store = Open(":memory:");
  store->CreateFile("ARCHIVEBORDCAISSE");
  auto archive = store->OpenFile("ARCHIVEBORDCAISSE");
  for (const char* key : {"E1ACTC1200612002", "E1ACTC1200612001", "E1ACTC12006110001",
                          "E1ACTC2200612001", "E1ACTC1200612"}) {
    archive->Write(key, "x");
  }
  // The trailing ] asks for keys starting with E1ACTC1200612: the bare prefix and its 001 and 002
  // keys match, sorted with the shorter prefix first, while E1ACTC12006110001 differs at character
  // 13 and E1ACTC2200612001 at character 7.
  const std::string sentence = "SSELECT ARCHIVEBORDCAISSE AVEC 0 = \"E1ACTC1200612]\" PAR 0";
  std::int32_t status = 0;
  auto list = store->Select(Query(sentence, "ARCHIVEBORDCAISSE", "0"), "", status);
  EXPECT_EQ(Keys(*list),
            (std::vector<std::string>{"E1ACTC1200612", "E1ACTC1200612001", "E1ACTC1200612002"}));
  EXPECT_EQ(list->DCount(), 3);
  // No key starts with E1ACTC9200612, so the answer is an empty list rather than an error.
  EXPECT_EQ(SelectKeys(*store, "SSELECT ARCHIVEBORDCAISSE AVEC 0 = \"E1ACTC9200612]\" PAR 0",
                       "ARCHIVEBORDCAISSE"),
            std::vector<std::string>{});
}

TEST(BadSentenceTest, EachFaultIsNamedWithItsPlace) {
  auto store = Open(":memory:");
  store->CreateFile("F");
  store->OpenFile("F")->Write("K", "v");
  // A dictionary item whose first attribute is PH, so the WITH PHRASE case is refused as not an
  // attribute definition.
  store->OpenFile("DICT F")->Write("PHRASE",
                                   "PH\xFE"
                                   "some words");
  struct Bad {
    std::string sentence;
    std::string wanted;
    std::uint32_t number;
    std::string says;
  };
  // Each case gives the sentence, the wanted attribute list, the error number and text the message
  // must contain. Places count from 1: in SSELECT F WITH 1 = "x the first 19 characters come
  // before the quote, so it is character 20.
  const Bad cases[] = {
      {"SSELECT NOWHERE", "0", talbreno::kErrNoSuchFile, "NOWHERE"},
      {"LIST F", "0", talbreno::kErrBadSentence, "character 1: expected SSELECT or SELECT"},
      {"SSELECT", "0", talbreno::kErrBadSentence, "expected a file name"},
      {"SSELECT F WITH NOPE = \"x\"", "0", talbreno::kErrBadSentence,
       "character 16: unknown field NOPE"},
      {"SSELECT F WITH PHRASE = \"x\"", "0", talbreno::kErrBadSentence,
       "not an attribute definition"},
      {"SSELECT F WITH 1 = \"x", "0", talbreno::kErrBadSentence,
       "character 20: the quote \" opened here is never closed"},
      {"SSELECT F WITH 1 = 'x", "0", talbreno::kErrBadSentence, "quote ' opened"},
      {"SSELECT F (WITH 1 = \"x\"", "0", talbreno::kErrBadSentence,
       "character 11: the parenthesis opened here is never closed"},
      {"SSELECT F WITH 1 = \"x\")", "0", talbreno::kErrBadSentence, "found \")\""},
      {"SSELECT F WITH 1 =", "0", talbreno::kErrBadSentence,
       "character 18: the operator = needs a quoted value"},
      {"SSELECT F WITH 1 < AND WITH 2 = \"y\"", "0", talbreno::kErrBadSentence,
       "the operator < needs a quoted value"},
      {"SSELECT F WITH 1", "0", talbreno::kErrBadSentence, "an operator and a quoted value"},
      {"SSELECT F WITH", "0", talbreno::kErrBadSentence, "expected a field name"},
      {"SSELECT F WITH 1 = \"x\" AND", "0", talbreno::kErrBadSentence, "found \"AND\""},
      {"SSELECT F BY", "0", talbreno::kErrBadSentence, "BY needs a field name"},
      {"SSELECT F BY NOPE", "0", talbreno::kErrBadSentence, "unknown field NOPE"},
      {"SSELECT F WITH 1 = \"a\xFD"
       "b\"",
       "0", talbreno::kErrBadSentence, "character 22: a mark byte"},
      {"SSELECT F WITH 1 x", "0", talbreno::kErrBadSentence, "found \"x\""},
      {"SSELECT F", "0 x", talbreno::kErrBadSentence, "\"x\", which is not an attribute number"},
  };
  // For each case the thrown number, the message text and the status set through the out parameter
  // must all agree.
  for (const Bad& bad : cases) {
    std::string message;
    std::int32_t status = 0;
    EXPECT_EQ(
        ErrorOf([&] { store->Select(Query(bad.sentence, "", bad.wanted), "", status); }, &message),
        bad.number)
        << bad.sentence;
    EXPECT_NE(message.find(bad.says), std::string::npos) << bad.sentence << " -> " << message;
    EXPECT_EQ(static_cast<std::uint32_t>(status), bad.number) << bad.sentence;
  }
  std::string message;
  std::int32_t status = 0;
  // Nested past what reading it recursively can take: refused, not a stack overflow.
  EXPECT_EQ(ErrorOf(
                [&] {
                  // SSELECT F plus its space is 10 characters, so 64 parentheses fill characters
                  // 11 to 74 and the 65th, at character 75, is refused.
                  store->Select(Query("SSELECT F " + std::string(100000, '('), "", "0"), "",
                                status);
                },
                &message),
            talbreno::kErrBadSentence);
  EXPECT_NE(message.find("character 75: parentheses nested more than 64 deep"), std::string::npos)
      << message;
  // The query's file argument G disagrees with the file F that the sentence names, which is
  // refused as a bad sentence.
  EXPECT_EQ(ErrorOf([&] { store->Select(Query("SSELECT F", "G", "0"), "", status); }, &message),
            talbreno::kErrBadSentence);
  EXPECT_NE(message.find("names the file G"), std::string::npos) << message;
}

// Thousands of criteria in a row, and parentheses as deep as they may go, are read and run:
// neither makes a tree that reading or running it recurses through once per criterion.
TEST(LongSentenceTest, ThousandsOfCriteriaAndDeepParenthesesAreRun) {
  auto store = Open(":memory:");
  store->CreateFile("F");
  store->DefineField("F", "INDEXED", Field{1, Justification::kLeft, true});
  store->OpenFile("F")->Write("K1", "a");
  store->OpenFile("F")->Write("K2", "b");
  // Only K2 holds b in attribute 1, so the answer to the long sentence must be K2 alone.
  std::string many = "SSELECT F WITH 1 = \"b\"";
  for (int i = 0; i < 20000; ++i) many += " OR WITH 1 = \"x" + std::to_string(i) + "\"";
  // Together with the OR terms this makes 40001 criteria in one sentence; none of the added terms
  // drops K2.
  for (int i = 0; i < 20000; ++i) many += " AND # \"y" + std::to_string(i) + "\"";
  // Sixty-four levels is the deepest the reader accepts, one short of the depth refused above.
  const std::string deep =
      "SSELECT F " + std::string(64, '(') + "WITH INDEXED = \"a\"" + std::string(64, ')');
  for (const auto& [sentence, key] : {std::pair{many, "K2"}, std::pair{deep, "K1"}}) {
    std::int32_t status = 0;
    const auto answer = store->Select(Query(sentence, "F", "0"), "", status);
    EXPECT_EQ(answer->Value(), key) << sentence.substr(0, 80);
  }
}

}  // namespace
}  // namespace orbalink
