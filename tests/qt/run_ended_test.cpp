/*
 * Checks what a run without preview reports through RunEnded, one RunCase at a time. Each case
 * gives a period, whether the demo keeps its archive generation, the dialog answers to queue, and
 * the outcome, statements and output it must report. The test compares the reported invoices with
 * those billed between two snapshots of the database. It shows the notice label only for a printed
 * run that went to a file, and counts queue jobs only for the queue. ServerRunTest then bills one
 * month on a server and checks that a second run finds nothing left.
 */
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

#include "tests/qt/WidgetFixture.h"
#include "tests/support/BothStores.h"

namespace talbreno::qt::testing {
namespace {

using Outcome = TalbrenoWidget::RunOutcome;

// The output a run reports: a file printer's path, the queue's name "Laser", or nothing.
enum class Where { Nowhere, PdfFile, TextFile, LaserQueue };

// A run without a preview and what it must report: the outcome, whether it printed
// statements, and where they went.
struct RunCase {
  const char* name;
  const char* period;
  bool withGeneration;
  // Queued in order before Print, one step for each modal the run opens.
  std::vector<ModalScript::Step> dialogs;
  Outcome outcome;
  bool printsStatements;
  Where where;
};

// Names the case in the test's listing.
void PrintTo(const RunCase& run, std::ostream* out) {
  *out << run.name;
}

// Clicks OK on the next modal; a modal that is not a message box fails the step and names its
// class.
ModalScript::Step AnswerMessage() {
  return [](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    ASSERT_NE(box, nullptr) << modal.metaObject()->className();
    box->button(QMessageBox::Ok)->click();
  };
}

class RunEndedTest : public DemoWidgetFixture, public ::testing::WithParamInterface<RunCase> {
 protected:
  // Nowhere maps to the empty string, which is what a cancelled or empty run must report as its
  // output.
  std::string Expected(Where where) const {
    switch (where) {
      case Where::PdfFile:
        return PdfFile();
      case Where::TextFile:
        return TextFile();
      case Where::LaserQueue:
        return "Laser";
      case Where::Nowhere:
        break;
    }
    return "";
  }
};

// The counts are checked against the database: the invoices reported are those billed.
TEST_P(RunEndedTest, ReportsTheOutcomeTheCountsAndTheOutput) {
  const RunCase& run = GetParam();
  // Without the generation the run uses a fresh in-memory demo built with false, in place of the
  // fixture's own.
  if (!run.withGeneration) demo = MakeDemo(":memory:", false);
  widget->setProperty("W_Periode", run.period);
  for (const ModalScript::Step& step : run.dialogs) modals.Then(step);
  const Items before = Snapshot();
  Print();

  EXPECT_EQ(modals.Unexpected(), 0);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].outcome, run.outcome);
  // Failed must go with a nonzero error number, and every other outcome with none.
  EXPECT_EQ(ended[0].outcome == Outcome::Failed, widget->ErrorNumber() != 0);
  EXPECT_EQ(ended[0].statements > 0, run.printsStatements);
  // A run that bills nothing must report 0 invoices, since both snapshots are then the same.
  EXPECT_EQ(ended[0].invoices, Billed(before, Snapshot()));
  EXPECT_EQ(ended[0].output.toStdString(), Expected(run.where));
  // The widget tells the user where a file printer's statements went.
  auto* notice = widget->findChild<QLabel*>("RunNotice");
  // E.g. PrintedOnTheDotMatrixFile gives true, while PrintedOnAQueue and the failed case give
  // false: the failed run reports the PDF path but shows no notice.
  const bool toFile = run.outcome == Outcome::Printed && run.where != Where::LaserQueue;
  EXPECT_EQ(!notice->isHidden(), toFile);
  if (toFile) {
    EXPECT_TRUE(notice->text().endsWith(ended[0].output)) << notice->text().toStdString();
  }
  // Only the queue case may submit a job; the file printers must submit none.
  EXPECT_EQ(*jobs, run.where == Where::LaserQueue ? 1 : 0);
}

// Printer rows as these cases use them: 0 is the Laser queue, 2 the PDF file and 3 the dot-matrix
// text file.
INSTANTIATE_TEST_SUITE_P(Runs, RunEndedTest,
                         ::testing::Values(RunCase{"PrintedOnTheDotMatrixFile",
                                                   "200206",
                                                   true,
                                                   {ChoosePrinterRow(3)},
                                                   Outcome::Printed,
                                                   true,
                                                   Where::TextFile},
                                           RunCase{"PrintedOnAQueue",
                                                   "200206",
                                                   true,
                                                   {ChoosePrinterRow(0)},
                                                   Outcome::Printed,
                                                   true,
                                                   Where::LaserQueue},
                                           // Every invoice up to October 2001 is billed already.
                                           RunCase{"NothingToPrint",
                                                   "200110",
                                                   true,
                                                   {ChoosePrinterRow(2), AnswerMessage()},
                                                   Outcome::NothingToPrint,
                                                   false,
                                                   Where::Nowhere},
                                           RunCase{"FailedWithoutTheArchiveGeneration",
                                                   "200206",
                                                   false,
                                                   {ChoosePrinterRow(2)},
                                                   Outcome::Failed,
                                                   false,
                                                   Where::PdfFile},
                                           RunCase{"CancelledAtThePrinterChoice",
                                                   "200206",
                                                   true,
                                                   {Cancel()},
                                                   Outcome::Cancelled,
                                                   false,
                                                   Where::Nowhere}),
                         [](const ::testing::TestParamInfo<RunCase>& info) {
                           // The case's name becomes the test's suffix, so each name must be
                           // unique and a valid identifier.
                           return std::string(info.param.name);
                         });

// The host may hand the widget an office's server: the same month billed and printed there,
// and the next run finds nothing left.
class ServerRunTest : public DemoWidgetFixture {};

TEST_F(ServerRunTest, AMonthOnAServerIsBilledOnceAndPrinted) {
  // Without a configured test server the test is skipped, with the reason kNoServer gives.
  if (talbreno::testing::TestServer().empty()) GTEST_SKIP() << talbreno::testing::kNoServer;
  const talbreno::testing::StorePlace place(talbreno::testing::StoreKind::kPostgres);
  demo = MakeDemo(place.Location());
  const Items before = Snapshot();
  modals.Then(ChoosePrinterRow(3));
  Print();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].outcome, Outcome::Printed) << widget->ErrorDescription().toStdString();
  EXPECT_GT(ended[0].statements, 0);
  EXPECT_EQ(ended[0].invoices, Billed(before, Snapshot()));
  EXPECT_GT(ended[0].invoices, 0);

  // The second run meets the first run's document, then the nothing-to-print message; ended gets
  // its second entry.
  modals.Then(ChoosePrinterRow(3));
  modals.Then(ReplaceTheFile());  // the first run's document is there
  modals.Then(AnswerMessage());
  Print();
  ASSERT_EQ(ended.size(), 2u);
  EXPECT_EQ(ended[1].outcome, Outcome::NothingToPrint);
  EXPECT_EQ(modals.Unexpected(), 0);
}

}  // namespace
}  // namespace talbreno::qt::testing
