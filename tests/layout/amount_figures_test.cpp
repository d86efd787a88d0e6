#include <gtest/gtest.h>

#include <string>

#include "layout/AmountFigures.h"

namespace talbreno::testing {
namespace {

TEST(AmountFigures, ThousandsDotsGoWholeRowsOtherwiseAsStored) {
  EXPECT_EQ(layout::WithoutThousandsDots("  1.234.567,89"), "  1234567,89");
  EXPECT_EQ(layout::WithoutThousandsDots("12,50"), "12,50");
  EXPECT_EQ(layout::WithoutThousandsDots("..."), "");
}

TEST(AmountFigures, FormatsAsAtLeastOneIntegerDigitCommaAndTwoDecimals) {
  const struct {
    const char* amount;
    const char* figures;
  } cases[] = {
      {"12345,60", "12345,60"},
      {"  12345,60", "12345,60"},      // blanks before the amount
      {"12345,60  ", "12345,60"},      // and after
      {"1234,5", "1234,50"},           // one decimal
      {"1234", "1234,00"},             // none
      {"1234,", "1234,00"},            // a separator without decimals
      {",5", "0,50"},                  // no integer digit
      {"0", "0,00"},                   //
      {"0012,30", "12,30"},            // leading zeros
      {"000", "0,00"},                 //
      {"1,005", "1,01"},               // half a cent rounds up, though no double holds 1,005
      {"2,675", "2,68"},               // nor 2,675
      {"1,0049999", "1,00"},           // below the half
      {"0,995", "1,00"},               // the carry reaches the integer part
      {"9999999,995", "10000000,00"},  // and adds a digit
      {"8,125", "8,13"},               // a true half, as a double holds it
      {"123456789012345678,99", "123456789012345678,99"},  // no precision lost
  };
  for (const auto& c : cases) {
    EXPECT_EQ(layout::AmountFigures(c.amount), c.figures) << '"' << c.amount << '"';
  }
}

// The words then come out blank instead of stating a misread sum.
TEST(AmountFigures, TextThatIsNoAmountIsHandedBackAsItStands) {
  const struct {
    const char* amount;
    const char* handedBack;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"  abc", "abc"},
      {"-12,50", "-12,50"},
      {"12 345,60", "12 345,60"},
      {"1,2,3", "1,2,3"},
      {",", ","},
      {"\t12,50", "\t12,50"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(layout::AmountFigures(c.amount), c.handedBack) << '"' << c.amount << '"';
  }
}

}  // namespace
}  // namespace talbreno::testing
