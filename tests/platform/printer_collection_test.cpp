/*
 * Tests that PrinterCollection lists the spooler's queues in the spooler's order, followed by the
 * two file printers PDF and MATRIC. They check that it makes the queue flagged as default current,
 * or PDF when there is no queue. They check that it gives a text surface to MATRIC and to queues
 * whose names mark them as dot-matrix, and that it refuses rows outside the list. FakeSpooler
 * stands in for the print system: a test scripts its queues before building the collection, and it
 * keeps every submitted job for the checks after EndDoc.
 */
#include "platform/PrinterCollection.h"

#include <gtest/gtest.h>

#include "base/Error.h"
#include "platform/PageSurface.h"
#include "platform/TextSurface.h"
#include "tests/platform/Scratch.h"

namespace talbreno::testing {
namespace {

using platform::Destination;
using platform::PrinterCollection;

// A spooler with scripted queues that keeps every job it is given.
class FakeSpooler : public platform::Spooler {
 public:
  // One Submit call. content holds the file's bytes as read during Submit, so the checks see what
  // the queue was handed whatever happens to the file later.
  struct Job {
    std::string destination, content, title;
    bool raw;
  };

  std::vector<Destination> Destinations() override { return queues; }
  void Submit(const std::string& destination, const std::filesystem::path& file,
              const std::string& title, bool raw) override {
    jobs.push_back({destination, ReadAll(file), title, raw});
  }

  // A Destination here is a name and a default flag, as the tests' braces show.
  std::vector<Destination> queues;
  std::vector<Job> jobs;
};

class PrinterCollectionTest : public ::testing::Test {
 protected:
  platform::PrinterSettings Settings() const {
    // In order: the PDF file, the text file, the code page that raw dot-matrix queues receive, and
    // the job title, which reaches Submit as its title.
    return {scratch / "out.pdf", scratch / "out.txt", "CP850", "Bordereaux"};
  }

  Scratch scratch;
  FakeSpooler spooler;
};

TEST_F(PrinterCollectionTest, ListsTheQueuesThenTheFilePrinters) {
  // The second queue is flagged default, so with the file printers appended after the queues, the
  // current index is 1, Epson_Matricielle.
  spooler.queues = {{"Laser", false}, {"Epson_Matricielle", true}, {"Laser/draft", false}};
  PrinterCollection printers(spooler, Settings());
  EXPECT_EQ(printers.Names(), (std::vector<std::string>{"Laser", "Epson_Matricielle", "Laser/draft",
                                                        "PDF", "MATRIC"}));
  EXPECT_EQ(printers.CurrentIndex(), 1u) << "the spooler's default";
}

TEST_F(PrinterCollectionTest, WithoutQueuesHasTheTwoFilePrintersAndPdfIsCurrent) {
  PrinterCollection printers(spooler, Settings());
  // With no queues, the file printers take rows 0 and 1, and PDF at row 0 is current.
  EXPECT_EQ(printers.Names(), (std::vector<std::string>{"PDF", "MATRIC"}));
  EXPECT_EQ(printers.Current().DeviceName(), "PDF");
}

TEST_F(PrinterCollectionTest, GivesDotMatrixNamesTheTextSurface) {
  spooler.queues = {{"Laser", true}, {"epson-matricielle", false}};
  PrinterCollection printers(spooler, Settings());
  // Expected by row: Laser no, epson-matricielle yes (lower case and not default), PDF no, MATRIC
  // yes.
  const std::vector<bool> text = {false, true, false, true};
  for (std::int16_t i = 0; i < 4; ++i) {
    printers.SetCurrent(i);
    // Only the surface's dynamic type tells a text printer from a page printer.
    const bool isText = dynamic_cast<platform::TextSurface*>(&printers.Current()) != nullptr;
    EXPECT_EQ(isText, text[i]) << printers.Names()[i];
    EXPECT_EQ(printers.Current().DeviceName(), printers.Names()[i]);
  }
}

TEST_F(PrinterCollectionTest, RefusesAnIndexOutsideTheListAndKeepsTheCurrentPrinter) {
  PrinterCollection printers(spooler, Settings());
  printers.SetCurrent(1);
  // Covers one below the list, one past its last row, and the largest int16 index. Each must throw
  // kErrInvalidArgument with a message giving the range 0 to Names().size() - 1.
  for (std::int16_t bad : {-1, 2, 32767}) {
    try {
      printers.SetCurrent(bad);
      FAIL() << bad;
    } catch (const Error& error) {
      EXPECT_EQ(error.Number(), kErrInvalidArgument);
      EXPECT_EQ(std::string(error.what()), "there is no printer " + std::to_string(bad) +
                                               ": the printers are numbered 0 to 1");
    }
  }
  // MATRIC was chosen before the refused calls, so a bad index leaves the current printer
  // unchanged.
  EXPECT_EQ(printers.Current().DeviceName(), "MATRIC");
}

TEST_F(PrinterCollectionTest, SendsQueueJobsAtEndDocRawForDotMatrixQueues) {
  spooler.queues = {{"Laser", true}, {"MATRIC_RAW", false}};
  PrinterCollection printers(spooler, Settings());
  printers.SetCurrent(0);
  printers.Current().Print("page", LineEnd::End);
  // Printing only fills the surface; the job is submitted at EndDoc.
  EXPECT_TRUE(spooler.jobs.empty()) << "nothing leaves before EndDoc";
  printers.Current().EndDoc();
  printers.SetCurrent(1);
  printers.Current().Print("Réf", LineEnd::End);
  printers.Current().EndDoc();
  ASSERT_EQ(spooler.jobs.size(), 2u);
  EXPECT_EQ(spooler.jobs[0].destination, "Laser");
  EXPECT_FALSE(spooler.jobs[0].raw);
  // A page printer's queue gets a PDF document, not a raw job.
  EXPECT_EQ(spooler.jobs[0].content.substr(0, 5), "%PDF-");
  EXPECT_EQ(spooler.jobs[1].destination, "MATRIC_RAW");
  EXPECT_TRUE(spooler.jobs[1].raw);
  // The raw job is in CP850: é becomes a single byte, the line ends in CR LF, and the page closes
  // with a form feed.
  EXPECT_EQ(spooler.jobs[1].content,
            "R\x82"
            "f\r\n\f");
  EXPECT_EQ(spooler.jobs[1].title, "Bordereaux");
}

TEST_F(PrinterCollectionTest, FilePrintersWriteTheirFiles) {
  PrinterCollection printers(spooler, Settings());
  printers.Current().Print("pdf", LineEnd::End);
  printers.Current().EndDoc();
  printers.SetCurrent(1);
  printers.Current().Print("Réf", LineEnd::End);
  printers.Current().EndDoc();
  EXPECT_EQ(ReadAll(scratch / "out.pdf").substr(0, 5), "%PDF-");
  // The MATRIC file keeps UTF-8 with a bare LF and no form feed after its only page.
  EXPECT_EQ(ReadAll(scratch / "out.txt"), "Réf\n");
}

TEST(CupsSpoolerTest, WithNoSchedulerListsNoQueues) {
  Scratch scratch;
  // No scheduler listens on this socket path. Destinations comes back empty instead of throwing,
  // and Submit is the call that fails.
  auto cups = platform::CupsSpooler((scratch / "no-cupsd.sock").string());
  EXPECT_TRUE(cups->Destinations().empty());
  // Default settings still give the two file printers.
  PrinterCollection printers(*cups, {});
  EXPECT_EQ(printers.Names(), (std::vector<std::string>{"PDF", "MATRIC"}));
  EXPECT_THROW(cups->Submit("Laser", scratch / "x", "t", false), Error);
}

}  // namespace
}  // namespace talbreno::testing
