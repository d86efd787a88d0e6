/*
 * Checks the money helpers: cents printed in French notation, francs converted to euro cents with
 * halves rounded away from zero, and text read only as plain whole hundredths.
 */
#include <gtest/gtest.h>

#include <limits>

#include "server/Money.h"

namespace server {
namespace {

TEST(MoneyTest, FrenchNotation) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0,00"},
      {5, "0,05"},
      {100, "1,00"},
      {123456, "1.234,56"},
      {1234560, "12.345,60"},
      {100000000, "1.000.000,00"},
      {99999, "999,99"},
      {-1234560, "-12.345,60"},
      {100000, "1.000,00"},
      {std::numeric_limits<std::int64_t>::min(), "-92.233.720.368.547.758,08"},
  };
  // Dots group thousands and a comma sets off the cents; the int64 minimum still prints whole.
  for (const auto& [cents, text] : cases) EXPECT_EQ(FrenchAmount(cents), text) << cents;
}

TEST(MoneyTest, FrancsToEurosRoundHalfAwayFromZero) {
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {655957, 100000},  // 6.559,57 F = 1.000,00 EUR exactly
      {10000, 1524},     // 100 F = 15,2449 EUR
      {3, 0},            // 0,03 F = 0,0046 EUR
      {4, 1},            // 0,04 F = 0,0061 EUR
      {-10000, -1524},  {0, 0},
  };
  for (const auto& [francs, euros] : cases) EXPECT_EQ(FrancsToEuroCents(francs), euros) << francs;
  // 5 × 1 / 10 is 0.5, rounded to 1; -0.5 goes to -1, and 0.4 to 0.
  EXPECT_EQ(MulDivRounded(5, 1, 10), 1) << "a half goes away from zero";
  EXPECT_EQ(MulDivRounded(-5, 1, 10), -1);
  EXPECT_EQ(MulDivRounded(4, 1, 10), 0);
}

TEST(MoneyTest, OnlyWholeHundredthsAreRead) {
  EXPECT_EQ(ParseHundredths("123456"), 123456);
  EXPECT_EQ(ParseHundredths("-15"), -15);
  // A lone sign, a comma, blanks, an exponent or fourteen digits give no value.
  for (const char* bad : {"", "-", "12,50", " 12", "12 ", "1e3", "99999999999999"}) {
    EXPECT_FALSE(ParseHundredths(bad)) << bad;
  }
}

}  // namespace
}  // namespace server
