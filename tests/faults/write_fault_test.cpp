#include <gtest/gtest.h>

#include <cstdio>

#include "tests/faults/FaultFixture.h"

// A fault at every write of the monthly run: each write, sync and truncation SQLite makes fails
// in turn, once (a passing fault) and then from there on (a disk that filled up or went away).
// After each, the run has reported the failure, the store is sound and holds all of the run's
// billing or none of it, the document is whole or absent, and the runs after it bill and print
// everything once.
namespace talbreno::testing {
namespace {

class WriteFaultTest : public FaultFixture {};

TEST_F(WriteFaultTest, EveryWriteOfTheMonthlyRunFailsInTurnAndNothingIsHalfDone) {
  const RunScenario run = Reference(PrintArgs());
  const long writes = static_cast<long>(run.writes.size());
  const long checkpoint = ClosingCheckpoint(run.writes);
  ASSERT_GT(checkpoint, 20) << "the run should write its billing before the store closes";
  for (const std::string mode : {"fail:", "fail-from:"}) {
    for (long n = 1; n <= writes; ++n) {
      SCOPED_TRACE(mode + std::to_string(n) + " (" + run.writes[n - 1] + ")");
      Fresh();
      const CommandResult result = RunFaulty(run.args, mode + std::to_string(n));
      const Left left = ExpectWholeOrNothing(run);
      if (n < checkpoint) {
        EXPECT_EQ(result.exitCode, 3) << result.err;
      } else {
        // Success is never reported unless all of it is there.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(left.billed && left.delivered);
        EXPECT_EQ(ReadContent(Database()).tempo, run.after.tempo);
      }
      // A billing kept without its document is one the run told how to print; one printed
      // whole is said to be, so that nobody sends its statements twice.
      if (left.billed && !left.delivered) {
        EXPECT_NE(result.err.find("talbreno reprint"), std::string::npos) << result.err;
      }
      if (left.billed && left.delivered && result.exitCode == 3) {
        EXPECT_NE(result.err.find("and printed them to"), std::string::npos) << result.err;
      }
      EXPECT_EQ(FilesBesideTheStore(),
                left.delivered ? std::vector<std::string>{"out.txt"} : std::vector<std::string>{});
      ExpectNextRunsComplete(run, left);
    }
  }
  std::printf(
      "the monthly run: %ld writes, each failed once and from it on (%ld runs); "
      "the closing checkpoint from write %ld\n",
      writes, 2 * writes, checkpoint);
}

}  // namespace
}  // namespace talbreno::testing
