/*
 * Checks printing through a live CUPS scheduler started for the tests: listing its queues,
 * reporting an unreachable server or a missing queue, and delivering a page job and a raw
 * dot-matrix job. Each print test builds a PrinterCollection over the fixture's spooler, picks a
 * queue by name, prints, and then polls the folder the queues write to until a file named after
 * the job's title appears. Without the two environment variables, SetUp skips every test instead
 * of failing it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/PrinterCollection.h"
#include "tests/platform/Scratch.h"

namespace talbreno::testing {
namespace {

// Prints through the private scheduler that scripts/with-cupsd starts: a "Page" queue with
// the generic PostScript driver and a raw "MATRIC_RAW" queue, both captured to a folder.
class CupsTest : public ::testing::Test {
 protected:
  // GTEST_SKIP here ends SetUp and skips the test body, so cups is left unset only in tests that
  // never run.
  void SetUp() override {
    const char* output = std::getenv("TALBRENO_CUPS_OUTPUT");
    const char* server = std::getenv("CUPS_SERVER");
    if (output == nullptr || server == nullptr) {
      GTEST_SKIP() << "no private CUPS scheduler: run the tests through scripts/with-cupsd "
                      "(scripts/test does), which needs cupsd installed";
    }
    captured = output;
    cups = platform::CupsSpooler(server);
  }

  // The bytes the queue's device received for the job titled title.
  std::string CapturedJob(const std::string& title) {
    // Polls every 100 ms for up to 60 s, because the scheduler hands a job to its device
    // asynchronously. On timeout it records the failure and returns an empty string, so the
    // caller's own comparison fails as well.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      for (const auto& entry : std::filesystem::directory_iterator(captured)) {
        const std::string name = entry.path().filename().string();
        // Matches on "-" followed by the title. The title is the fourth setting given to the
        // collection, "page-job" or "matric-job" below.
        if (name.ends_with("-" + title)) return ReadAll(entry.path());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "no job titled " << title << " reached the printer";
    return {};
  }

  // Returns the queue's position in Names(), or the number of names when the queue is absent.
  std::size_t IndexOf(const platform::PrinterCollection& printers, const std::string& name) {
    const auto names = printers.Names();
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
  }

  std::filesystem::path captured;
  std::unique_ptr<platform::Spooler> cups;
};

TEST_F(CupsTest, ListsTheSchedulersQueuesBeforeTheFilePrinters) {
  platform::PrinterCollection printers(*cups, {});
  // The scheduler's two queues come first, followed by the two file printers.
  EXPECT_EQ(printers.Names(), (std::vector<std::string>{"MATRIC_RAW", "Page", "PDF", "MATRIC"}));
  EXPECT_EQ(printers.Current().DeviceName(), "Page") << "the scheduler's default";
}

// A listing without queues says whether the scheduler was not there to ask.
TEST_F(CupsTest, AScriptKnowsWhenThePrintServerCannotBeReached) {
  // The fixture's server answers, so there is nothing to report. A socket path that does not exist
  // yields a message that names it.
  EXPECT_EQ(cups->Unreachable(), std::nullopt);
  const auto nowhere = platform::CupsSpooler("/nonexistent/cups.sock")->Unreachable();
  ASSERT_TRUE(nowhere.has_value());
  EXPECT_THAT(*nowhere,
              ::testing::StartsWith("cannot reach the print server /nonexistent/cups.sock"));
}

// A queue the print server lacks is said so, in plain words rather than as what was being
// done with the server's text.
TEST_F(CupsTest, AQueueThePrintServerLacksIsSaidSo) {
  Scratch scratch;
  std::ofstream(scratch / "job.txt") << "x\n";
  try {
    cups->Submit("Nowhere", scratch / "job.txt", "nowhere-job", true);
    ADD_FAILURE() << "a job for a queue the server lacks was accepted";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "the print server has no printer Nowhere");
  }
}

TEST_F(CupsTest, APageJobReachesThePrinter) {
  Scratch scratch;
  platform::PrinterCollection printers(*cups,
                                       {scratch / "a.pdf", scratch / "a.txt", "CP850", "page-job"});
  // SetCurrent takes an index into Names(), so the queue is looked up by name rather than by a
  // fixed number.
  printers.SetCurrent(static_cast<std::int16_t>(IndexOf(printers, "Page")));
  PrintSurface& page = printers.Current();
  page.SetOrientation(PrintSurface::kLandscape);
  page.Print("Edition des bordereaux aux caisses", LineEnd::End);
  page.EndDoc();
  const std::string job = CapturedJob("page-job");
  // Either a PostScript or a PDF header is accepted. On failure, the first 40 bytes are shown.
  EXPECT_TRUE(job.starts_with("%!PS") || job.starts_with("%PDF")) << job.substr(0, 40);
}

TEST_F(CupsTest, ADotMatrixJobReachesThePrinterAsItsOwnBytes) {
  Scratch scratch;
  platform::PrinterCollection printers(
      *cups, {scratch / "a.pdf", scratch / "a.txt", "CP850", "matric-job"});
  printers.SetCurrent(static_cast<std::int16_t>(IndexOf(printers, "MATRIC_RAW")));
  PrintSurface& matrix = printers.Current();
  matrix.Print("Département N° 1", LineEnd::End);
  matrix.NewPage();
  matrix.Print("-----", LineEnd::End);
  matrix.EndDoc();
  // The raw queue receives the text as the surface wrote it. Accented characters arrive as single
  // bytes of the CP850 code page named in the settings, each line ends in CR LF, and NewPage and
  // EndDoc each add a form feed.
  EXPECT_EQ(CapturedJob("matric-job"), "D\x82partement N\xF8 1\r\n\f-----\r\n\f");
}

}  // namespace
}  // namespace talbreno::testing
