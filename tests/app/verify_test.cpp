#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/app/Command.h"
#include "tests/app/DemoFixture.h"

// talbreno verify: a document a run or a reprint delivered is recognised byte for byte, and a
// copy that differs is told from it, with what differs.
namespace talbreno::testing {
namespace {

class VerifyTest : public DemoFixture {
 protected:
  CommandResult Talbreno(std::vector<std::string> args) {
    return RunTalbreno(scratch.Folder(), args);
  }

  CommandResult Verify(const std::string& file) {
    return Talbreno({"verify", "--db", "run.db", file});
  }

  // A run of the demo's June for CRAMNE to file: "print", "reprint", with extra options.
  void Run(const std::string& command, const std::string& file,
           std::vector<std::string> extra = {}) {
    std::vector<std::string> args{command,    "--db",     "run.db", "--period", "200206",
                                  "--entity", "55",       "--fund", "CRAMNE",   "--printer",
                                  "PDF",      "--output", file};
    args.insert(args.end(), extra.begin(), extra.end());
    const CommandResult result = Talbreno(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
  }

  std::string Read(const std::string& file) {
    std::ifstream in(scratch / file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  void Write(const std::string& file, const std::string& bytes) {
    std::ofstream(scratch / file, std::ios::binary) << bytes;
  }
};

TEST_F(VerifyTest, KnowsEachDocumentDeliveredAndWhatDiffersInACopy) {
  UseDemo();
  Run("print", "preview.pdf", {"--preview"});
  Run("print", "june.pdf");
  Run("reprint", "again.pdf");
  Run("reprint", "home-help.pdf", {"--activity", "AM"});
  EXPECT_EQ(Read("again.pdf"), Read("june.pdf"));

  struct Delivered {
    const char* file;
    const char* says;
  };
  for (const Delivered& delivered :
       {Delivered{"june.pdf",
                  "is, byte for byte, the document delivered with statements 000049 "
                  "to 000051 (PDF/A-2u)"},
        Delivered{"home-help.pdf", "the document delivered with statement 000049 (PDF/A-2u)"}}) {
    const CommandResult result = Verify(delivered.file);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find(delivered.says), std::string::npos) << result.out;
  }

  // One byte changed where each part is: in the first page's content stream, in the embedded
  // font program, in the producer's name and in the keywords.
  const std::string june = Read("june.pdf");
  struct Changed {
    std::size_t at;
    const char* differs;
  };
  for (const Changed& changed :
       {Changed{june.find("stream\n", june.find("1 0 obj")) + 40, "what differs: content"},
        Changed{june.find("stream\n", june.find("/FontFile2")) + 100, "what differs: fonts"},
        Changed{june.find("/Producer(") + 11, "what differs: metadata"},
        // Its keywords no longer name the statements: found by the parts it shares.
        Changed{june.find("/Keywords(") + 12, "what differs: metadata"}}) {
    std::string copy = june;
    copy[changed.at] ^= 1;
    Write("copy.pdf", copy);
    const CommandResult result = Verify("copy.pdf");
    EXPECT_EQ(result.exitCode, 1) << changed.differs;
    EXPECT_NE(result.out.find("copy.pdf differs from the document delivered with statements "
                              "000049 to 000051; " +
                              std::string(changed.differs) + "\n"),
              std::string::npos)
        << result.out;
  }

  // The preview is never the document: it names the same statements, but it was not sent.
  const CommandResult preview = Verify("preview.pdf");
  EXPECT_EQ(preview.exitCode, 1);
  EXPECT_NE(preview.out.find("preview.pdf differs from the document delivered with statements "
                             "000049 to 000051; what differs: content"),
            std::string::npos)
      << preview.out;

  Write("letter.pdf", "%PDF-1.7\nnot a statement\n");
  const CommandResult letter = Verify("letter.pdf");
  EXPECT_EQ(letter.exitCode, 1);
  EXPECT_EQ(letter.out,
            "letter.pdf differs from every document this archive delivered, and names no "
            "statement\n");

  const CommandResult missing = Verify("none.pdf");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("none.pdf"), std::string::npos) << missing.err;
}

// A preview of statements never archived names numbers the archive has no document of.
TEST_F(VerifyTest, APreviewOfAMonthNotYetPrintedMatchesNothing) {
  UseDemo();
  Run("print", "preview.pdf", {"--preview"});
  const CommandResult result = Verify("preview.pdf");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out,
            "preview.pdf differs from every document this archive delivered; it names "
            "statements 000049 to 000051\n");
}

}  // namespace
}  // namespace talbreno::testing
