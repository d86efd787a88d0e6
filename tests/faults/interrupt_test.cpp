#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <regex>

#include "tests/faults/FaultFixture.h"

// Ctrl-C or SIGTERM at every moment the monthly run writes: the faulty command line sends
// itself the signal just before each of its writes in turn and goes on. The run stops at its
// next statement boundary (or, past the last, finishes): it removes its work file, bills all
// or nothing, says what it archived and the command that prints it, and that command does.
// A second signal ends it at once.
namespace talbreno::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

class InterruptTest : public FaultFixture {
 protected:
  // Runs a command line the run printed, as a user would paste it into a shell.
  CommandResult RunPasted(const std::string& line) {
    std::vector<std::string> args;
    std::istringstream words(line.substr(std::string("talbreno ").size()));
    for (std::string word; words >> word;) args.push_back(word);
    return RunFaulty(args, "count");
  }
};

TEST_F(InterruptTest, ASignalBeforeEachWriteStopsTheRunCleanly) {
  const RunScenario run = Reference(PrintArgs());
  const long writes = static_cast<long>(run.writes.size());
  int stoppedBeforeBilling = 0, stoppedAfterBilling = 0, finished = 0;
  for (long n = 1; n <= writes; ++n) {
    const bool terminate = n % 2 == 0;
    const int signal = terminate ? SIGTERM : SIGINT;
    const std::string name = terminate ? "SIGTERM" : "SIGINT";
    SCOPED_TRACE(name + " before write " + std::to_string(n) + " (" + run.writes[n - 1] + ")");
    Fresh();
    const CommandResult result =
        RunFaulty(run.args, (terminate ? "terminate:" : "interrupt:") + std::to_string(n));
    const Left left = ExpectWholeOrNothing(run);
    EXPECT_THAT(FilesBesideTheStore(),
                ::testing::AnyOf(::testing::ElementsAre("out.txt"), ::testing::IsEmpty()));
    if (result.exitCode == 0) {
      // Past the last statement: the document is whole and delivered.
      ++finished;
      EXPECT_TRUE(left.delivered);
      ExpectNextRunsComplete(run, left);
      continue;
    }
    EXPECT_EQ(result.exitCode, 128 + signal) << result.err;
    EXPECT_FALSE(left.delivered);
    if (!left.billed) {
      ++stoppedBeforeBilling;
      EXPECT_THAT(result.err,
                  EndsWith("talbreno: stopped by " + name + "; nothing was billed or printed\n"));
      ExpectNextRunsComplete(run, left);
      continue;
    }
    ++stoppedAfterBilling;
    EXPECT_THAT(result.err, HasSubstr("the run archived 9 statements and billed their invoices"));
    EXPECT_THAT(result.err, EndsWith("talbreno: stopped by " + name +
                                     " before the statements it billed were printed\n"));
    const std::string command = RecoveryCommand(result.err);
    ASSERT_NE(command, "") << result.err;
    const CommandResult reprint = RunPasted(command);
    EXPECT_EQ(reprint.exitCode, 0) << command << "\n" << reprint.err;
    EXPECT_EQ(ReadAll(Output()), run.document) << command;
    ExpectNextRunsComplete(run, {true, true});
  }
  EXPECT_GT(stoppedBeforeBilling, 0);
  EXPECT_GT(stoppedAfterBilling, 0);
  std::printf(
      "a signal before each of the run's %ld writes: %d stopped before billing, %d after, "
      "%d finished\n",
      writes, stoppedBeforeBilling, stoppedAfterBilling, finished);
}

// The second signal is not waited on: the process ends as the signal ends it, and what it
// leaves is what a kill leaves.
TEST_F(InterruptTest, ASecondSignalEndsTheRunAtOnce) {
  const RunScenario run = Reference(PrintArgs());
  Fresh();
  const CommandResult result = RunFaulty(run.args, "interrupt-twice:1");
  // The shell reports a child ended by SIGINT as 128 + 2.
  EXPECT_EQ(result.exitCode, 128 + SIGINT) << result.err;
  EXPECT_EQ(result.err, "");
  const Left left = ExpectWholeOrNothing(run);
  EXPECT_FALSE(left.billed);
  ExpectNextRunsComplete(run, left);
}

}  // namespace
}  // namespace talbreno::testing
