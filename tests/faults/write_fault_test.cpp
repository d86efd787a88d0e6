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

class WriteFaultTest : public FaultFixture {
 protected:
  struct Failed {
    long writes = 0;      // of the run
    long checkpoint = 0;  // its closing checkpoint's first write
    // Faulted runs that billed, printed whole, and kept their document back as its record
    // failed.
    long unrecorded = 0;
  };
  // Fails each write of the run of args in turn, in each mode.
  Failed FailEachWrite(const std::vector<std::string>& args, const std::vector<std::string>& modes);
};

WriteFaultTest::Failed WriteFaultTest::FailEachWrite(const std::vector<std::string>& args,
                                                     const std::vector<std::string>& modes) {
  const RunScenario run = Reference(args);
  Failed failed{static_cast<long>(run.writes.size()), ClosingCheckpoint(run.writes)};
  const long writes = failed.writes;
  const long checkpoint = failed.checkpoint;
  EXPECT_GT(checkpoint, 20) << "the run should write its billing before the store closes";
  for (const std::string& mode : modes) {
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
        if (result.err.find("as the archive could not record it") != std::string::npos) {
          EXPECT_NE(result.err.find("printed them whole, but their document was not delivered"),
                    std::string::npos)
              << result.err;
          ++failed.unrecorded;
        }
      }
      if (left.billed && left.delivered && result.exitCode == 3) {
        EXPECT_NE(result.err.find("and printed them to"), std::string::npos) << result.err;
      }
      EXPECT_EQ(FilesBesideTheStore(), left.delivered
                                           ? std::vector<std::string>{Output().filename()}
                                           : std::vector<std::string>{});
      ExpectNextRunsComplete(run, left);
    }
  }
  return failed;
}

TEST_F(WriteFaultTest, EveryWriteOfTheMonthlyRunFailsInTurnAndNothingIsHalfDone) {
  const std::vector<std::string> args = PrintArgs();
  const Failed failed = FailEachWrite(args, {"fail:", "fail-from:"});
  const long writes = failed.writes;
  const long checkpoint = failed.checkpoint;
  std::printf(
      "the monthly run: %ld writes, each failed once and from it on (%ld runs); "
      "the closing checkpoint from write %ld\n",
      writes, 2 * writes, checkpoint);
}

// An archival PDF is recorded with its statements before it is delivered: a failure of that
// record, like any other after the billing, leaves the document undelivered and the reprint
// named, and no document ever reaches its file unrecorded.
TEST_F(WriteFaultTest, EveryWriteOfAPdfRunFailsInTurnAndNoDocumentGoesUnrecorded) {
  const Failed failed = FailEachWrite(PrintArgs("PDF", "out.pdf"), {"fail-from:"});
  EXPECT_GT(failed.unrecorded, 0) << "no fault met the document's record";
  std::printf(
      "the monthly run to a PDF: %ld writes, each failing from it on; the closing checkpoint "
      "from write %ld; %ld runs kept their document back as its record failed\n",
      failed.writes, failed.checkpoint, failed.unrecorded);
}

}  // namespace
}  // namespace talbreno::testing
