/*
 * Checks FileOutput, which writes a document into a work file beside its target and then either
 * delivers it by putting it in the target's place or abandons it. Between Begin and Deliver, the
 * tests set up awkward states of the folder: a link at the old work-file name, a second output on
 * the same target, a work file swapped for another, or a file, link or FIFO appearing at the
 * target. In each case nothing but the output's own work file is removed or overwritten. The last
 * test fills a small tmpfs to show that a full disk fails the whole document and leaves no file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>

#include "platform/JobOutput.h"
#include "platform/PageSurface.h"
#include "platform/PrinterError.h"
#include "platform/TextSurface.h"
#include "tests/platform/Mount.h"
#include "tests/platform/Scratch.h"

namespace talbreno::testing {
namespace {

namespace fs = std::filesystem;
using platform::FileOutput;

// The names are sorted so that results compare as vectors whatever order the directory lists them
// in.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void Write(const fs::path& file, const std::string& content) {
  std::ofstream(file, std::ios::binary) << content;
}

// The message of the printer error that call throws, or "" when it passes.
template <class Call>
std::string PrinterFailure(Call&& call) {
  // Only Error is caught. Any other exception propagates out of the test.
  try {
    call();
    return "";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), platform::kErrPrinter) << error.what();
    return error.what();
  }
}

class FileOutputTest : public ::testing::Test {
 protected:
  // Declared before target, which is initialised from it; members are built in declaration order.
  Scratch scratch;
  fs::path target = scratch / "out.pdf";
};

TEST_F(FileOutputTest, WritesAWorkFileOfItsOwnAndNeverThroughALink) {
  // A link where the work file used to be named led the document into the database.
  Write(scratch / "run.db", "database");
  fs::create_symlink("run.db", scratch / "out.pdf.part");
  // With umask 027, a work file created with mode 0666 gets 0640. The old mask is restored right
  // after Begin so that later file creation is not affected.
  const mode_t umask = ::umask(027);
  auto output = FileOutput(target);
  output->Begin();
  ::umask(umask);
  output->Write("%PDF- document");
  std::vector<std::string> names = Entries(scratch.Folder());
  // The three entries are the database, the planted link and the new work file.
  ASSERT_EQ(names.size(), 3u);
  const std::regex workName(R"(out\.[A-Za-z0-9]{6}\.pdf\.part)");
  const auto found = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
    return std::regex_match(name, workName);
  });
  ASSERT_NE(found, names.end()) << names[0] << " " << names[1] << " " << names[2];
  const std::string work = *found;
  // The work file must be a regular file of its own, not the planted link followed to the
  // database.
  EXPECT_EQ(fs::symlink_status(scratch / work).type(), fs::file_type::regular);
  EXPECT_EQ(fs::status(scratch / work).permissions(), fs::perms(0640)) << "0666 less the umask";

  // Delivery puts the work file in place as out.pdf. The planted link and the database it points
  // to stay as they were.
  output->Deliver();
  EXPECT_EQ(Entries(scratch.Folder()),
            (std::vector<std::string>{"out.pdf", "out.pdf.part", "run.db"}));
  EXPECT_EQ(ReadAll(target), "%PDF- document");
  EXPECT_EQ(ReadAll(scratch / "run.db"), "database");
  EXPECT_TRUE(fs::is_symlink(scratch / "out.pdf.part"));
}

// Each of the two outputs on one target gets its own randomly named work file.
TEST_F(FileOutputTest, TwoOutputsOnOneFileNeverRemoveEachOthersWorkFile) {
  auto first = FileOutput(target);
  auto second = FileOutput(target);
  first->Begin();
  first->Write("first");
  second->Begin();
  second->Write("second");
  ASSERT_EQ(Entries(scratch.Folder()).size(), 2u) << "one work file each";
  // Abandoning the first output removes only its own work file, and the second then delivers its
  // content alone.
  first->Abandon();
  EXPECT_EQ(Entries(scratch.Folder()).size(), 1u);
  second->Deliver();
  EXPECT_EQ(Entries(scratch.Folder()), std::vector<std::string>{"out.pdf"});
  EXPECT_EQ(ReadAll(target), "second");
}

TEST_F(FileOutputTest, AbandonLeavesAFileThatTookTheWorkFilesName) {
  auto output = FileOutput(target);
  output->Begin();
  // Right after Begin, the work file is the folder's only entry.
  const std::string work = Entries(scratch.Folder()).at(0);
  // The work file is moved away and a new file is put under its name, so the name no longer leads
  // to the output's own file.
  fs::rename(scratch / work, scratch / "moved");
  Write(scratch / work, "someone else's");
  output->Abandon();
  EXPECT_EQ(ReadAll(scratch / work), "someone else's");
  // Destroying the output must not remove the other file either.
  output.reset();
  EXPECT_EQ(ReadAll(scratch / work), "someone else's");
}

// A file absent at the start of the run that appears before delivery is not replaced: the
// document is kept beside it, complete, and the failure says where.
TEST_F(FileOutputTest, KeepsTheDocumentBesideAFileThatAppearedDuringTheRun) {
  Write(scratch / "victim", "precious");
  // Each case puts something at the target after Begin: a plain file, or a link to victim that
  // replacing the target by name would overwrite.
  const std::vector<std::pair<std::string, std::function<void()>>> appearing = {
      {"a file", [&] { Write(target, "theirs"); }},
      {"a link", [&] { fs::create_symlink("victim", target); }},
  };
  for (const auto& [what, appear] : appearing) {
    auto output = FileOutput(target);
    output->Begin();
    output->Write("document");
    appear();
    // Deliver must refuse to replace what appeared and throw a printer error. The message names
    // the kept copy, which is the work name without its .part suffix.
    const std::string failure = PrinterFailure([&] { output->Deliver(); });
    std::smatch kept;
    ASSERT_TRUE(std::regex_search(
        failure, kept,
        std::regex("^cannot put the printed document in " + target.string() +
                   ": another file took that name during the run; the document is kept as " +
                   scratch.Folder().string() + "/(out\\.[A-Za-z0-9]{6}\\.pdf)$")))
        << what << ": " << failure;
    // Destroying the output must not remove the kept copy.
    output.reset();
    EXPECT_EQ(ReadAll(scratch / kept[1].str()), "document") << what;
    std::vector<std::string> expected = {kept[1].str(), "out.pdf", "victim"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(scratch.Folder()), expected) << what;
    EXPECT_EQ(ReadAll(scratch / "victim"), "precious") << what;
    // The target and the kept copy are removed so that the next case starts from the same folder.
    fs::remove(target);
    fs::remove(scratch / kept[1].str());
  }
}

TEST_F(FileOutputTest, ReplacesOnlyTheRegularFileThatWasThereAtTheStart) {
  Write(target, "old");
  auto output = FileOutput(target);
  output->Begin();
  output->Write("new");
  // The target was a regular file when the run started, so Deliver replaces it.
  output->Deliver();
  EXPECT_EQ(ReadAll(target), "new");
  // The same output can be begun again after a delivery, and it replaces its own earlier document.
  output->Begin();
  output->Write("newer");
  output->Deliver();
  EXPECT_EQ(ReadAll(target), "newer") << "its own document gives way to the next";

  // Something else took the file's place meanwhile: it stays.
  output->Begin();
  output->Write("newest");
  // A FIFO now stands where the delivered file was, so Deliver fails and the FIFO stays.
  fs::remove(target);
  ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
  EXPECT_NE(PrinterFailure([&] { output->Deliver(); }), "");
  EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::fifo);
}

// Prints a long document (more than the 64 KiB a work file buffers, so that writing fails in
// the middle) the way the control does, going on past failing calls; returns the first
// failure.
std::string PrintUntilTheEnd(PrintSurface& surface) {
  // Each row is its number plus 53 bytes, because "N°" and "é" take two bytes each in UTF-8. 100
  // pages of 40 rows therefore come to about 220 KB.
  static const std::string kRow = " :N° Réf: " + std::string(40, '-') + ":";
  std::string first;
  // Records the first non-empty failure and keeps going, as the control does after a failing call.
  const auto resume = [&](auto&& call) {
    const std::string failure = PrinterFailure(call);
    if (first.empty()) first = failure;
  };
  for (int page = 0; page < 100; ++page) {
    for (int line = 0; line < 40; ++line) {
      resume([&] { surface.Print(std::to_string(page * 40 + line) + kRow, LineEnd::End); });
    }
    resume([&] { surface.NewPage(); });
  }
  // EndDoc must fail as well, since rows lost earlier leave the document incomplete.
  const std::string end = PrinterFailure([&] { surface.EndDoc(); });
  EXPECT_NE(end, "") << "a document with a hole is no document";
  // The first failure is the one that names the cause; EndDoc's message is used only when no
  // earlier call failed.
  return first.empty() ? end : first;
}

TEST_F(FileOutputTest, AFullDiskFailsTheDocumentAndLeavesNothing) {
  const fs::path small = scratch / "small";
  // Mounts a 16 KiB tmpfs; the test is skipped when mounting is not allowed.
  TmpfsMount disk(small, "16k");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  const auto page = platform::PdfPageSurface("PDF", FileOutput(small / "out.pdf"));
  platform::TextSurface text("MATRIC", FileOutput(small / "out.txt"), platform::TextFormat::File());
  // The loop runs the same check on a PDF page surface and then on a plain-text surface.
  for (PrintSurface* surface : std::initializer_list<PrintSurface*>{page.get(), &text}) {
    EXPECT_NE(PrintUntilTheEnd(*surface).find("No space left on device"), std::string::npos)
        << surface->DeviceName();
    // A failed document leaves neither a work file nor the target behind, so the second surface
    // starts from an empty folder.
    EXPECT_EQ(Entries(small), std::vector<std::string>{}) << surface->DeviceName();
  }
}

}  // namespace
}  // namespace talbreno::testing
