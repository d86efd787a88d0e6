/*
 * Runs the import once with nothing failing, to learn its store before and after and the list of
 * operations it made. It then reruns the import on a fresh store with each operation failing, once
 * alone and once together with every later one. For every rerun it checks the exit code, the
 * message, the file's soundness, and that the rows are either the old ones or the new ones. When
 * the rows are the old ones, a clean rerun must produce exactly the rows of a whole import.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/faults/FaultFixture.h"

// A fault at every write of `db import`: an import is all or nothing, whatever write fails.
namespace talbreno::testing {
namespace {

class ImportFaultTest : public FaultFixture {
 protected:
  // Forty new invoices, and a file the store does not have yet with its dictionary.
  void WriteLines() const {
    std::ofstream lines(scratch / "items.jsonl");
    for (int i = 1; i <= 40; ++i) {
      lines << R"({"file": "FACTURORG", "key": "I)" << 1000 + i
            << R"(", "attributes": ["100001", "DUPONT Jean", "CRAMNE", "200202", "A01", "AM"]})"
            << "\n";
    }
    lines
        << R"({"file": "DICT NOTES", "key": "NOM", "attributes": ["A", "1", "", "", "", "", "", "", "L", "", "I"]})"
        << "\n";
    for (int i = 1; i <= 10; ++i) {
      lines << R"({"file": "NOTES", "key": "N)" << i << R"(", "attributes": ["note )" << i
            << R"(", ["a", "b"]]})"
            << "\n";
    }
  }

  static std::vector<std::string> ImportArgs() {
    return {"db", "import", "--db", "run.db", "items.jsonl"};
  }
};

TEST_F(ImportFaultTest, EveryWriteOfAnImportFailsInTurnAndItIsAllOrNothing) {
  Fresh();
  WriteLines();
  const StoreContent before = ReadContent(Database());
  // Setting TALBRENO_TEST_WRITES makes the command line write each counted operation, one a line,
  // to .writes.
  const CommandResult counted =
      RunTalbreno(scratch.Folder(), ImportArgs(), "", "TALBRENO_TEST_WRITES=.writes");
  ASSERT_EQ(counted.exitCode, 0) << counted.err;
  const StoreContent after = ReadContent(Database());
  // Makes sure the import changes the store, so that "as before or as after" can tell a failed run
  // from a whole one.
  ASSERT_NE(after.rows, before.rows);
  std::vector<std::string> writes;
  std::ifstream kinds(scratch / ".writes");
  for (std::string kind; std::getline(kinds, kind);) writes.push_back(kind);
  const long checkpoint = ClosingCheckpoint(writes);

  for (const std::string mode : {"fail:", "fail-from:"}) {
    for (long n = 1; n <= static_cast<long>(writes.size()); ++n) {
      SCOPED_TRACE(mode + std::to_string(n) + " (" + writes[n - 1] + ")");
      Fresh();
      WriteLines();
      const CommandResult result = RunFaulty(ImportArgs(), mode + std::to_string(n));
      // A fault before the closing checkpoint must be reported with exit code 3. From the
      // checkpoint on, the run must succeed. For example, with twelve operations and the
      // checkpoint at 10, fail:10 through fail:12 exit 0.
      EXPECT_EQ(result.exitCode, n < checkpoint ? 3 : 0) << result.err;
      // The clerk is told what became of the lines: none kept, or that importing them again
      // is safe whichever it was.
      if (result.exitCode == 3) {
        EXPECT_TRUE(result.err.find("nothing was imported") != std::string::npos ||
                    result.err.find("importing the same lines again is safe") != std::string::npos)
            << result.err;
      }
      EXPECT_EQ(IntegrityCheck(Database()), "ok");
      const StoreContent left = ReadContent(Database());
      EXPECT_TRUE(left.rows == before.rows || left.rows == after.rows)
          << "the store is neither as it was nor as the whole import leaves it";
      // The import must leave the TEMPO items exactly as it found them.
      EXPECT_EQ(left.tempo, before.tempo);
      // A rerun on a store left unchanged must end at exactly the rows of a whole import: nothing
      // added twice and nothing missing.
      if (left.rows != after.rows) {
        const CommandResult again = RunFaulty(ImportArgs(), "count");
        EXPECT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(ReadContent(Database()).rows, after.rows);
      }
    }
  }
  std::printf(
      "db import: %zu writes, each failed once and from it on (%zu runs); the closing "
      "checkpoint from write %ld\n",
      writes.size(), 2 * writes.size(), checkpoint);
}

}  // namespace
}  // namespace talbreno::testing
