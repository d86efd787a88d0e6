#include <gtest/gtest.h>

#include "orbalink/Orbalink.h"
#include "tests/orbalink/Helpers.h"
#include "tests/support/BothStores.h"

namespace orbalink {
namespace {

using namespace orbalink::testing;
using talbreno::DynamicArray;
using Keys_ = std::vector<std::string>;

constexpr char kVM = DynamicArray::kValueMark;
constexpr char kAM = DynamicArray::kAttributeMark;

std::string Item(std::initializer_list<std::string> attributes) {
  std::string text;
  for (const std::string& attribute : attributes) {
    if (&attribute != attributes.begin()) text += kAM;
    text += attribute;
  }
  return text;
}

// F: NAME (1, text), AMOUNT (2, numbers when both sides are), TAGS (3, multi-valued), CODE
// (4). Run once without indexes and once with all four indexed: both must select the same.
class SelectTest : public ::testing::TestWithParam<std::tuple<talbreno::testing::StoreKind, bool>> {
 protected:
  void SetUp() override {
    const auto [kind, indexed] = GetParam();
    if (kind == talbreno::testing::StoreKind::kPostgres &&
        talbreno::testing::TestServer().empty()) {
      GTEST_SKIP() << talbreno::testing::kNoServer;
    }
    place_.emplace(kind);
    store_ = place_->Open();
    store_->CreateFile("F");
    store_->DefineField("F", "NAME", Field{1, Justification::kLeft, indexed});
    store_->DefineField("F", "AMOUNT", Field{2, Justification::kRight, indexed});
    store_->DefineField("F", "TAGS", Field{3, Justification::kLeft, indexed});
    store_->DefineField("F", "CODE", Field{4, Justification::kLeft, indexed});
    auto file = store_->OpenFile("F");
    file->Write("A1", Item({"Martin", "9", std::string("x") + kVM + "y", ""}));
    file->Write("A2", Item({"Dupont", "10", "y", "Z"}));
    file->Write("B1", Item({"Durand", "100", "", "Z"}));
    file->Write("B2", Item({"Martin", "9.5", "z", "Y"}));
    file->Write("C1", Item({"Émile", "abc", "x"}));
  }

  std::optional<talbreno::testing::StorePlace> place_;
  std::shared_ptr<Store> store_;
};

struct Case {
  const char* sentence;
  Keys_ keys;
};

TEST_P(SelectTest, SentencesSelectAndSortAsWritten) {
  const Case cases[] = {
      {"SSELECT F", {"A1", "A2", "B1", "B2", "C1"}},
      {"SELECT F WITH CODE = \"Z\"", {"A2", "B1"}},
      {"SSELECT F AVEC NAME = \"Martin\"", {"A1", "B2"}},
      {"SSELECT F WITH NAME EQ 'Martin'", {"A1", "B2"}},
      {"SSELECT F WITH NAME \"Martin\"", {"A1", "B2"}},
      {"SSELECT F WITH NAME # \"Martin\"", {"A2", "B1", "C1"}},
      {"SSELECT F WITH NAME <> \"Martin\"", {"A2", "B1", "C1"}},
      {"SSELECT F WITH NAME NE \"Martin\"", {"A2", "B1", "C1"}},
      // Right-justified: numbers compare as numbers, a text with a number as text.
      {"SSELECT F WITH AMOUNT > \"9\"", {"A2", "B1", "B2", "C1"}},
      {"SSELECT F WITH AMOUNT <= \"10\"", {"A1", "A2", "B2"}},
      {"SSELECT F WITH AMOUNT LT \"10\"", {"A1", "B2"}},
      {"SSELECT F WITH AMOUNT = \"10.0\"", {"A2"}},
      {"SSELECT F WITH AMOUNT >= \"b\"", {}},
      // The same attribute by number is left-justified: text order.
      {"SSELECT F WITH 2 > \"9\"", {"B2", "C1"}},
      {"SSELECT F WITH 2 GE \"10\"", {"A1", "A2", "B1", "B2", "C1"}},
      {"SSELECT F WITH NAME = \"Du]\"", {"A2", "B1"}},
      {"SSELECT F WITH NAME = \"[tin\"", {"A1", "B2"}},
      {"SSELECT F WITH NAME = \"[ura]\"", {"B1"}},
      {"SSELECT F WITH NAME # \"Du]\"", {"A1", "B2", "C1"}},
      {"SSELECT F WITH NAME = \"Dupont\" OR = \"Durand\"", {"A2", "B1"}},
      {"SSELECT F WITH NAME >= \"D\" AND < \"E\"", {"A2", "B1"}},
      {"SSELECT F WITH TAGS = \"y\"", {"A1", "A2"}},
      {"SSELECT F WITH TAGS = \"\"", {"B1"}},
      {"SSELECT F WITH 4 = \"\"", {"A1", "C1"}},
      {"SSELECT F WITH 9 = \"\"", {"A1", "A2", "B1", "B2", "C1"}},
      {"SSELECT F WITH 0 = \"B]\"", {"B1", "B2"}},
      {"SSELECT F WITH 0 >= \"B2\"", {"B2", "C1"}},
      // AND binds tighter than OR; parentheses change that; no connective means OR.
      {"SSELECT F WITH NAME = \"Martin\" OR WITH CODE = \"Z\" AND WITH AMOUNT = \"10\"",
       {"A1", "A2", "B2"}},
      {"SSELECT F (WITH NAME = \"Martin\" OR WITH CODE = \"Z\") AND WITH AMOUNT = \"10\"", {"A2"}},
      {"SSELECT F WITH NAME = \"Durand\" WITH CODE = \"Y\"", {"B1", "B2"}},
      {"SSELECT F WITH NAME = \"Martin\" AND WITH TAGS # \"x\"", {"A1", "B2"}},
      // A value stays a value whatever it holds.
      {"SSELECT F WITH NAME = \") OR WITH 0 # (\"", {}},
      // Sorts: leftmost first, the key breaking ties; descending; numbers on R fields.
      {"SSELECT F BY NAME", {"A2", "B1", "A1", "B2", "C1"}},
      {"SSELECT F BY.DSND NAME", {"C1", "A1", "B2", "B1", "A2"}},
      {"SSELECT F BY AMOUNT", {"A1", "B2", "A2", "B1", "C1"}},
      {"SSELECT F PAR 2", {"A2", "B1", "A1", "B2", "C1"}},
      {"SSELECT F PAR CODE PAR NAME", {"A1", "C1", "B2", "A2", "B1"}},
      {"SSELECT F BY NAME WITH CODE = \"Z\"", {"A2", "B1"}},
      {"SSELECT F WITH CODE = \"Z\" BY.DSND 0", {"B1", "A2"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectKeys(*store_, c.sentence, "F"), c.keys) << c.sentence;
  }
}

TEST_P(SelectTest, AnswerHoldsTheWantedAttributesInOrder) {
  std::int32_t status = -1;
  auto answer = store_->Select(Query("SSELECT F WITH TAGS = \"x\"", "F", "0 1"), "", status);
  EXPECT_EQ(answer->Value(), "A1" + std::string(1, kVM) + "Martin" + kAM + "C1" + kVM + "Émile");
  EXPECT_EQ(status, 0);
  answer = store_->Select(Query("SSELECT F WITH TAGS = \"x\"", "F", "3 0"), "", status);
  EXPECT_EQ(answer->Value(1), "x\xFCy" + std::string(1, kVM) + "A1")
      << "a multi-valued attribute stays one value";
  answer = store_->Select(Query("SSELECT F WITH NAME = \"Nobody\"", "F", "0 1"), "", status);
  EXPECT_EQ(answer->Value(), "");
  EXPECT_EQ(answer->Value(1), "");
  EXPECT_EQ(answer->DCount(), 0);
  answer = store_->Select(Query("SSELECT F WITH CODE = \"Z\"", "", ""), "", status);
  EXPECT_EQ(answer->Value(), "A2" + std::string(1, kAM) + "B1") << "keys when nothing is named";
}

INSTANTIATE_TEST_SUITE_P(
    BothStoresWithAndWithoutIndexes, SelectTest,
    ::testing::Combine(::testing::Values(talbreno::testing::StoreKind::kSqlite,
                                         talbreno::testing::StoreKind::kPostgres),
                       ::testing::Bool()),
    [](const auto& info) {
      return talbreno::testing::StoreKindName({std::get<0>(info.param), info.index}) +
             (std::get<1>(info.param) ? "Indexed" : "Plain");
    });

}  // namespace
}  // namespace orbalink
