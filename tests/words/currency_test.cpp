#include <algorithm>

#include <gtest/gtest.h>

#include "data/DbError.h"
#include "tests/words/WordsFixture.h"

namespace talbreno::testing {
namespace {

class CurrencyTest : public WordsFixture {};

TEST_F(CurrencyTest, EurosFromTheChangeoverDayOnFrancsBefore) {
  const struct {
    const char* changeoverDay;
    const char* words;
  } cases[] = {
      {"12420", "un euro "},     // the period starts on the changeover day
      {"12419", "un euro "},     // the period starts the day after
      {"12421", "un franc "},    // the changeover comes a day after the period starts
      {" 12421 ", "un franc "},  // blanks around the number
      {"12420.9", "un euro "},   // a fraction of a day does not count
      {"12421.2", "un franc "},
  };
  for (const auto& c : cases) {
    SetConstants(ConstantsWithChangeoverDay(c.changeoverDay));
    EXPECT_EQ(Words("1,00"), c.words) << "changeover day \"" << c.changeoverDay << "\"";
  }
  EXPECT_EQ(std::count(platform.log.begin(), platform.log.end(), "DateToNumber 01/01/2002"), 6)
      << "the period's first day is converted at every call";
}

TEST_F(CurrencyTest, ReadsTheChangeoverDayAfreshAtEveryCall) {
  Francs();
  EXPECT_EQ(Words("2,00"), "deux francs ");
  SetConstants(ConstantsWithChangeoverDay(kPeriodFirstDay));
  EXPECT_EQ(Words("2,00"), "deux euros ");
  EXPECT_EQ(std::count(database->calls.begin(), database->calls.end(), "OpenFile CONSTANTESPAIE"),
            2);
}

// Every lookup below would give francs if it succeeded; each failure gives euros instead.
TEST_F(CurrencyTest, EurosWhenTheChangeoverDayCannotBeKnown) {
  Francs();
  EXPECT_EQ(Words("2,00"), "deux francs ");

  SetConstants(
      "TAUX\xFE"
      "A\xFE"
      "B");  // item "1" without attribute 9
  EXPECT_EQ(Words("2,00"), "deux euros ") << "attribute 9 missing";

  for (const char* notADay : {"01/01/2002", "12421,5", "12421x"}) {
    SetConstants(ConstantsWithChangeoverDay(notADay));
    EXPECT_EQ(Words("2,00"), "deux euros ") << notADay << ": not a day number";
  }

  store->OpenFile("CONSTANTESPAIE")->Delete("1");
  EXPECT_EQ(Words("2,00"), "deux euros ") << "item 1 missing";

  Francs();
  control.W_Periode = "200202";  // no day number for 01/02/2002: the conversion fails
  EXPECT_EQ(Words("2,00"), "deux euros ") << "period day unknown";
  platform.dayNumbers["01/02/2002"] = "le premier";
  EXPECT_EQ(Words("2,00"), "deux euros ") << "period day not a number";
  control.W_Periode = "";
  EXPECT_EQ(Words("2,00"), "deux euros ") << "no period";
}

// A day that could not be read is not a day that is not known: the words still come out (in
// euros), but the run has failed and its host is told.
TEST_F(CurrencyTest, AStorageFailureReadingTheDayIsTheRunsFailure) {
  Francs();
  Variables::ClearSkippedFailures();
  database->failOpenFile = "CONSTANTESPAIE";
  database->failOpenFileWith = kErrStorage;
  EXPECT_EQ(Words("2,00"), "deux euros ");
  ASSERT_EQ(Variables::SkippedFailures.size(), 1u);
  EXPECT_EQ(Variables::SkippedFailures[0].number, kErrStorage);

  Variables::ClearSkippedFailures();
  database->failOpenFileWith = kErrNoSuchFile;
  EXPECT_EQ(Words("2,00"), "deux euros ");
  EXPECT_TRUE(Variables::SkippedFailures.empty()) << "no constants file: the day is not known";
}

TEST_F(CurrencyTest, EurosWithoutTheConstantsFile) {
  control.TheDatabase(orbalink::Open(":memory:"));
  EXPECT_EQ(Words("2,50"), "deux euros et cinquante  centimes");
}

TEST_F(CurrencyTest, EurosWithoutADatabase) {
  Variables::TheDatabase.reset();
  EXPECT_EQ(Words("0,00"), "zéro  euro ");
}

}  // namespace
}  // namespace talbreno::testing
