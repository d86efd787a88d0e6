/*
 * Checks that run::DescribeStatements builds a document's title, subject, keywords and date from a
 * run's statement keys and its request, with the author name passed through. One request serves
 * every case in the table, and a last check changes its period.
 */
#include "run/StatementDescription.h"

#include <gtest/gtest.h>

namespace talbreno::testing {
namespace {

// The keys of a run's document, as the archive names its statements, and how it is described.
TEST(StatementDescriptionTest, DescribesTheStatementsFromTheirKeysAndTheRequest) {
  run::Request request;
  request.period = "200202";
  request.entity = "55";
  request.funds = {"CRAMNE", "MSA55"};
  struct Case {
    std::vector<std::string> keys;
    const char* title;
    const char* subject;
    const char* keywords;
  };
  // With four keys, the title runs from the first number to the last, and the subject names each
  // fund and kind once. With no keys, only the period is left.
  const Case cases[] = {
      {{"55AMCRAMNE200202000049"}, "Bordereau 000049", "CRAMNE AM - période 02/2002", "000049"},
      {{"55AMCRAMNE200202000049", "55AVCRAMNE200202000050", "55AMMSA55200202000051",
        "55AMMSA55200202000052"},
       "Bordereaux 000049 à 000052",
       "CRAMNE AM, CRAMNE AV, MSA55 AM - période 02/2002",
       "000049 000050 000051 000052"},
      {{}, "", "période 02/2002", ""},
  };
  for (const Case& c : cases) {
    const DocumentDescription description = run::DescribeStatements(c.keys, request, "MEUSE");
    EXPECT_EQ(description.title, c.title);
    EXPECT_EQ(description.subject, c.subject);
    EXPECT_EQ(description.keywords, c.keywords);
    EXPECT_EQ(description.author, "MEUSE");
    EXPECT_EQ(description.date, 1014854400) << "2002-02-28, the period's last day, UTC";
  }
  // A period written as a year alone, with no month, gives no date.
  request.period = "2002";
  EXPECT_EQ(run::DescribeStatements({}, request, "").date, std::nullopt);
}

}  // namespace
}  // namespace talbreno::testing
