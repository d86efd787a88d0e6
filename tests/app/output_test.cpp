#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "tests/app/Command.h"
#include "tests/app/DemoFixture.h"
#include "tests/platform/Mount.h"

// Where a run's document may go (--output), end to end on the built binary: what is refused
// before anything is billed, and what a run leaves when it writes.
namespace talbreno::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

void Write(const fs::path& file, const std::string& content) {
  std::ofstream(file, std::ios::binary) << content;
}

class OutputTest : public DemoFixture {
 protected:
  // The demo's run of one fund for June 2002: three statements.
  CommandResult Run(const std::string& output, const std::string& printer = "PDF",
                    const std::string& command = "print", const std::string& database = "run.db",
                    const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {command,    "--db",      database,     "--period", "200206",
                                     "--entity", "55",        "--activity", "AM",       "--fund",
                                     "CRAMNE",   "--printer", printer,      "--output", output};
    args.insert(args.end(), more.begin(), more.end());
    return RunTalbreno(scratch.Folder(), args);
  }

  // Refused with exit code 2 and one line, before the database is opened: it is unchanged to
  // the byte, so nothing was billed, and no file was made.
  void ExpectRefused(const std::string& output, const std::string& message) {
    const std::string database = ReadAll(scratch / "run.db");
    const std::vector<std::string> files = FilesIn(scratch.Folder());
    const CommandResult result = Run(output);
    EXPECT_EQ(result.exitCode, 2) << output;
    EXPECT_EQ(result.err, "talbreno: " + message + "\n") << output;
    EXPECT_EQ(result.out, "") << output;
    EXPECT_TRUE(ReadAll(scratch / "run.db") == database) << output << ": the database changed";
    EXPECT_EQ(FilesIn(scratch.Folder()), files) << output;
  }
};

TEST_F(OutputTest, RefusesAnythingButARegularFileOrANewName) {
  UseDemo();
  Write(scratch / "victim.pdf", "mine");
  fs::create_symlink("victim.pdf", scratch / "link.pdf");
  fs::create_symlink("nowhere.pdf", scratch / "dangling.pdf");
  ASSERT_EQ(mkfifo((scratch / "pipe").c_str(), 0600), 0);
  fs::create_directory(scratch / "sub");
  const std::string expected = ": expected a regular file, or a name not in use";
  const std::pair<std::string, std::string> cases[] = {
      {"link.pdf", "output link.pdf is a symbolic link" + expected},
      {"dangling.pdf", "output dangling.pdf is a symbolic link" + expected},
      {"/dev/stdout", "output /dev/stdout is a symbolic link" + expected},
      {"pipe", "output pipe is a pipe (FIFO)" + expected},
      {"/dev/null", "output /dev/null is a device" + expected},
      {"/dev/full", "output /dev/full is a device" + expected},
      {"sub", "output sub is a folder" + expected},
      {"nowhere/out.pdf", "output nowhere/out.pdf: folder nowhere does not exist"},
  };
  for (const auto& [output, message] : cases) ExpectRefused(output, message);
  EXPECT_EQ(ReadAll(scratch / "victim.pdf"), "mine");
  EXPECT_TRUE(fs::is_fifo(scratch / "pipe"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// SQLite's side files come and go with the open store: the document written as one vanished
// when the store closed, after the run had billed.
// A file printer named without --output writes bordereaux-PERIOD.pdf (or .txt) in the current
// folder: that file is checked as --output would be.
TEST_F(OutputTest, TheDefaultFileOfAFilePrinterIsCheckedToo) {
  UseDemo();
  Write(scratch / "victim.pdf", "mine");
  fs::create_symlink("victim.pdf", scratch / "bordereaux-200206.pdf");
  const std::string database = ReadAll(scratch / "run.db");
  const CommandResult result =
      RunTalbreno(scratch.Folder(), {"print", "--db", "run.db", "--period", "200206", "--entity",
                                     "55", "--fund", "CRAMNE", "--printer", "PDF"});
  EXPECT_EQ(result.exitCode, 2) << result.err;
  EXPECT_THAT(result.err, HasSubstr("output bordereaux-200206.pdf is a symbolic link"));
  EXPECT_TRUE(ReadAll(scratch / "run.db") == database) << "nothing billed";
  EXPECT_EQ(ReadAll(scratch / "victim.pdf"), "mine");
}

// Last month's statements are never replaced by a run that did not say so, whether the
// file was named or is the default one; --force replaces it. The default name says the
// period and whether the run was a reprint.
TEST_F(OutputTest, AnExistingFileIsReplacedOnlyWithForce) {
  UseDemo();
  Write(scratch / "juin.pdf", "last month's");
  const std::string database = ReadAll(scratch / "run.db");
  const CommandResult refused = Run("juin.pdf");
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.err,
            "talbreno: output juin.pdf exists already: give --force to replace it, or name "
            "another file\n");
  EXPECT_EQ(ReadAll(scratch / "juin.pdf"), "last month's");
  EXPECT_TRUE(ReadAll(scratch / "run.db") == database) << "nothing billed";

  const std::vector<std::string> byDefault = {"--db", "run.db", "--period", "200206",    "--entity",
                                              "55",   "--fund", "CRAMNE",   "--printer", "PDF"};
  std::vector<std::string> print = {"print"};
  print.insert(print.end(), byDefault.begin(), byDefault.end());
  ASSERT_EQ(RunTalbreno(scratch.Folder(), print).exitCode, 0);
  const std::string first = ReadAll(scratch / "bordereaux-200206.pdf");
  EXPECT_THAT(first, StartsWith("%PDF-"));
  std::vector<std::string> reprint = {"reprint"};
  reprint.insert(reprint.end(), byDefault.begin(), byDefault.end());
  ASSERT_EQ(RunTalbreno(scratch.Folder(), reprint).exitCode, 0);
  EXPECT_TRUE(fs::exists(scratch / "bordereaux-200206-reprint.pdf"));
  EXPECT_EQ(RunTalbreno(scratch.Folder(), reprint).exitCode, 2) << "the reprint's file is there";
  reprint.push_back("--force");
  EXPECT_EQ(RunTalbreno(scratch.Folder(), reprint).exitCode, 0);
  EXPECT_EQ(ReadAll(scratch / "bordereaux-200206.pdf"), first);
}

TEST_F(OutputTest, RefusesTheDatabaseAndTheFilesBesideIt) {
  UseDemo();
  fs::create_directory(scratch / "sub");
  const std::string beside =
      " is a file SQLite keeps beside the database run.db: the document "
      "would be lost";
  const std::pair<std::string, std::string> cases[] = {
      {"run.db", "output run.db is the database run.db: the document would replace it"},
      {"run.db-wal", "output run.db-wal" + beside},
      {"sub/../run.db-shm", "output sub/../run.db-shm" + beside},
      {(scratch / "run.db-journal").string(),
       "output " + (scratch / "run.db-journal").string() + beside},
  };
  for (const auto& [output, message] : cases) ExpectRefused(output, message);
}

// Even root cannot write in a read-only folder or on a full disk; chmod would not show it.
TEST_F(OutputTest, RefusesAFolderWhereNothingCanBeWritten) {
  TmpfsMount readOnly(scratch / "ro", "16k", true);
  TmpfsMount full(scratch / "full", "16k");
  if (!readOnly.Mounted()) GTEST_SKIP() << readOnly.Why();
  UseDemo();
  {
    std::ofstream filler(scratch / "full" / "filler", std::ios::binary);
    while (filler << std::string(4096, 'x') << std::flush) {
    }
  }
  const std::string expected = "; expected a folder where files can be made";
  ExpectRefused(
      "ro/out.pdf",
      "output ro/out.pdf: cannot write in its folder ro (Read-only file system)" + expected);
  ExpectRefused(
      "full/out.pdf",
      "output full/out.pdf: cannot write in its folder full (No space left on device)" + expected);
  EXPECT_EQ(FilesIn(scratch / "full"), std::vector<std::string>{"filler"});
}

// The work file used to be out.pdf.part, opened through whatever link had that name.
TEST_F(OutputTest, ALinkWhereTheWorkFileWasNamedLeadsNowhereAndTheNamedFileIsReplaced) {
  UseDemo();
  fs::create_symlink("run.db", scratch / "out.pdf.part");
  Write(scratch / "out.pdf", "last month's");
  const CommandResult result = Run("out.pdf", "PDF", "print", "run.db", {"--force"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(result.out, StartsWith("Printed 3 statements ("));
  EXPECT_THAT(ReadAll(scratch / "out.pdf"), StartsWith("%PDF-"));
  EXPECT_THAT(ReadAll(scratch / "run.db"), StartsWith("SQLite format 3"));
  EXPECT_TRUE(fs::is_symlink(scratch / "out.pdf.part"));
  EXPECT_EQ(
      FilesIn(scratch.Folder()),
      (std::vector<std::string>{"out.pdf", "out.pdf.part", "run.db", "run.db-talbreno.lock"}));
}

TEST_F(OutputTest, DashWritesTheDocumentOnTheStandardOutputAndTheReportOnTheErrorStream) {
  UseDemo();
  const CommandResult pdf = Run("-");
  ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
  EXPECT_THAT(pdf.out, StartsWith("%PDF-"));
  EXPECT_THAT(pdf.out, ::testing::EndsWith("%%EOF\n"));
  std::smatch pages;
  ASSERT_TRUE(std::regex_match(
      pdf.err, pages,
      std::regex("Printed 3 statements \\(([0-9]+) pages\\) to the standard output\n")))
      << pdf.err;
  Write(scratch / "piped.pdf", pdf.out);
  EXPECT_THAT(RunTool("pdfinfo '" + (scratch / "piped.pdf").string() + "'"),
              HasSubstr("Pages:           " + pages[1].str() + "\n"));

  const CommandResult text = Run("-", "MATRIC", "reprint");
  ASSERT_EQ(text.exitCode, 0) << text.err;
  EXPECT_THAT(text.out, HasSubstr("BORDEREAU DES FACTURES D'AIDE MÉNAGÈRE À DOMICILE"));
  EXPECT_THAT(text.err, ::testing::MatchesRegex("Printed 1 statement \\([0-9]+ pages?\\) to the "
                                                "standard output\n"));
  EXPECT_EQ(FilesIn(scratch.Folder()),
            (std::vector<std::string>{"piped.pdf", "run.db", "run.db-talbreno.lock"}));
}

// The write end of a pipe whose reader has gone, on a descriptor of one digit (what a shell's
// redirection can name) that the test's process does not use; -1 when none is free.
int PipeWithoutReader() {
  int ends[2];
  if (pipe(ends) != 0) return -1;
  close(ends[0]);
  int unused = 9;
  while (unused > 2 && fcntl(unused, F_GETFD) != -1) --unused;
  const int writer = unused > 2 ? dup2(ends[1], unused) : -1;
  close(ends[1]);
  return writer;
}

// The document goes to the standard output only once the run has billed: a standard output
// that could not take it is refused first, so that nothing is billed for a document lost.
TEST_F(OutputTest, AStandardOutputThatCannotTakeTheDocumentIsRefusedBeforeBilling) {
  UseDemo();
  const int orphan = PipeWithoutReader();
  ASSERT_GE(orphan, 0);
  const std::pair<std::string, std::string> cases[] = {
      {">&-", "output - is the standard output, which is closed: expected it open for writing"},
      {"1</dev/null",
       "output - is the standard output, which is open for reading only: expected it open for "
       "writing"},
      {">/dev/full",
       "output - is the standard output, which refuses writing (No space left on device): "
       "expected one that takes the document"},
      {">&" + std::to_string(orphan),
       "output - is the standard output, a pipe whose reader has gone: expected one that takes "
       "the document"},
  };
  const std::string database = ReadAll(scratch / "run.db");
  for (const auto& [redirection, message] : cases) {
    const CommandResult result =
        RunTalbreno(scratch.Folder(),
                    {"print", "--db", "run.db", "--period", "200206", "--entity", "55", "--fund",
                     "CRAMNE", "--printer", "MATRIC", "--output", "-"},
                    "", "timeout 60 sh -c 'exec \"$0\" \"$@\" " + redirection + "'");
    EXPECT_EQ(result.exitCode, 2) << redirection;
    EXPECT_EQ(result.err, "talbreno: " + message + "\n") << redirection;
    EXPECT_TRUE(ReadAll(scratch / "run.db") == database) << redirection << ": it billed";
  }
  close(orphan);
}

// A disk that fills up during the run: the run fails, and neither the file nor its work file
// is left; on the standard output, nothing of the document comes out.
TEST_F(OutputTest, ADiskThatFillsUpFailsTheRunAndLeavesNothing) {
  TmpfsMount small(scratch / "small", "64k");
  if (!small.Mounted()) GTEST_SKIP() << small.Why();
  UseDemo("run.db");
  UseDemo("again.db");
  const CommandResult file = Run("small/out.pdf");
  EXPECT_EQ(file.exitCode, 3);
  EXPECT_THAT(file.err, HasSubstr("No space left on device"));
  EXPECT_EQ(file.out, "");
  EXPECT_EQ(FilesIn(scratch / "small"), std::vector<std::string>{});

  const char* tmpdir = std::getenv("TMPDIR");
  const std::string saved = tmpdir != nullptr ? tmpdir : "";
  setenv("TMPDIR", (scratch / "small").c_str(), 1);
  const CommandResult piped = Run("-", "PDF", "print", "again.db");
  tmpdir != nullptr ? setenv("TMPDIR", saved.c_str(), 1) : unsetenv("TMPDIR");
  EXPECT_EQ(piped.exitCode, 3);
  EXPECT_THAT(piped.err, HasSubstr("No space left on device"));
  EXPECT_EQ(piped.out, "");
  EXPECT_EQ(FilesIn(scratch / "small"), std::vector<std::string>{});
}

}  // namespace
}  // namespace talbreno::testing
