#include <gtest/gtest.h>

#include "data/StatementKey.h"

namespace talbreno {
namespace {

TEST(StatementKeyTest, KeysMatchTheRunsEntityActivityFundAndPeriod) {
  const StatementKeyFilter am{"55", "AM", {"CRAMNE", "MSA55", ""}, "200206"};
  const StatementKeyFilter any{"55", "", {"CRAMNE", "MSA55"}, "200206"};
  struct Case {
    const char* key;
    bool withActivity;
    bool anyActivity;
  };
  const Case cases[] = {
      {"55AMCRAMNE200206000012", true, true},
      {"55AMMSA55200206000013", true, true},
      {"55AVMSA55200206000014", false, true},    // another activity
      {"55AMCRAMNE200205000011", false, false},  // another period
      {"56AMCRAMNE200206000012", false, false},  // another entity
      {"55AMCPAM200206000012", false, false},    // a fund of no run
      {"55AMCRAMNE200206", false, false},        // no number
      {"55AMCRAMNE20020600001X", false, false},  // not a number
      {"55CRAMNE200206000012", false, false},    // no activity at all
      {"K1", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(am.Matches(c.key), c.withActivity) << c.key;
    EXPECT_EQ(any.Matches(c.key), c.anyActivity) << c.key;
  }
}

}  // namespace
}  // namespace talbreno
