#include <gtest/gtest.h>

#include <cstdio>

#include "tests/faults/FaultFixture.h"

// A kill at every moment of the monthly run: the run is ended by SIGKILL just before each of
// its writes in turn. Between two writes a run only computes, reads and prints into its work
// file, so these are all the moments that leave a different store or document: before the
// billing's commit, after it but before the document is delivered, after the delivery. After
// each, the store is sound with all of the billing or none, the document is whole or absent,
// and the runs after it (a reprint for a billing kept without its document, then the monthly
// run) bill and print everything once.
namespace talbreno::testing {
namespace {

class KillTest : public FaultFixture {};

// What a killed run may leave beside the store: its document, whole, and the work file it was
// writing ("out.Ab12Cd.txt.part"), which only a live run can remove.
bool LeftByAKill(const std::string& name) {
  return name == "out.txt" || (name.starts_with("out.") && name.ends_with(".txt.part"));
}

TEST_F(KillTest, TheMonthlyRunKilledBeforeEachWriteLeavesAllOrNothing) {
  const RunScenario run = Reference(PrintArgs());
  const long writes = static_cast<long>(run.writes.size());
  int billedWithoutDocument = 0;
  for (long n = 1; n <= writes; ++n) {
    SCOPED_TRACE("killed before write " + std::to_string(n) + " (" + run.writes[n - 1] + ")");
    Fresh();
    const CommandResult result = RunFaulty(run.args, "kill:" + std::to_string(n));
    // The shell reports a child killed by SIGKILL as 128 + 9.
    EXPECT_EQ(result.exitCode, 128 + 9) << result.err;
    const Left left = ExpectWholeOrNothing(run);
    billedWithoutDocument += left.billed && !left.delivered;
    for (const std::string& name : FilesBesideTheStore()) {
      EXPECT_TRUE(LeftByAKill(name)) << name;
    }
    ExpectNextRunsComplete(run, left);
  }
  // The moments between the billing and the delivery were among those tried.
  EXPECT_GT(billedWithoutDocument, 0);
  std::printf(
      "the monthly run killed before each of its %ld writes; %d left a billing to "
      "reprint\n",
      writes, billedWithoutDocument);
}

}  // namespace
}  // namespace talbreno::testing
