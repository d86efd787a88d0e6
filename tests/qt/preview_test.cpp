#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>

#include <filesystem>
#include <regex>

#include "data/DatabaseWrapper.h"
#include "qt/PreviewDialog.h"
#include "tests/platform/Scratch.h"
#include "tests/qt/WidgetFixture.h"

namespace talbreno::qt::testing {
namespace {

using Outcome = TalbrenoWidget::RunOutcome;

// What a test saw of the preview while it was open.
struct Seen {
  int pages = 0;
  int afterNext = -1;
  int afterPrevious = -1;
  int zoomBefore = 0;
  int zoomAfter = 0;
  bool pageDrawn = false;
  bool widthFitted = false;
  bool pageFitted = false;
  QString note;
  QString counts;
  bool billedWhileOpen = true;
  bool outputWhileOpen = true;
};

class PreviewTest : public DemoWidgetFixture {
 protected:
  PreviewTest() { widget->setPreview(true); }

  // Looks the preview over (pages, next and previous, zoom, its texts, the database and the
  // output meanwhile), then closes it with button.
  ModalScript::Step LookThenClose(Seen& seen, const Items& before, const std::string& output,
                                  QDialogButtonBox::StandardButton button) {
    return [this, &seen, before, output, button](QWidget& modal) {
      auto* dialog = qobject_cast<PreviewDialog*>(&modal);
      ASSERT_NE(dialog, nullptr) << modal.metaObject()->className();
      seen.pages = dialog->PageCount();
      dialog->findChild<QPushButton*>("next")->click();
      seen.afterNext = dialog->CurrentPage();
      dialog->findChild<QPushButton*>("previous")->click();
      seen.afterPrevious = dialog->CurrentPage();
      seen.zoomBefore = dialog->ZoomPercent();
      dialog->findChild<QPushButton*>("zoomIn")->click();
      seen.zoomAfter = dialog->ZoomPercent();
      const QPixmap page = dialog->findChild<QLabel*>("page")->pixmap();
      // A page: as wide as a sheet at 100 %, and white paper at its edge.
      seen.pageDrawn = !page.isNull() && page.width() > 500 &&
                       page.toImage().pixelColor(1, 1) == QColor(Qt::white);
      // Fitted, the page fills the window's width, or its width or height without passing
      // either.
      const QSize room = dialog->findChild<QScrollArea*>()->viewport()->size();
      dialog->findChild<QPushButton*>("fitWidth")->click();
      const QSize wide = dialog->findChild<QLabel*>("page")->size();
      seen.widthFitted = wide.width() <= room.width() && wide.width() > room.width() * 9 / 10;
      dialog->findChild<QPushButton*>("fitPage")->click();
      const QSize whole = dialog->findChild<QLabel*>("page")->size();
      seen.pageFitted =
          whole.width() <= room.width() && whole.height() <= room.height() &&
          (whole.width() > room.width() * 9 / 10 || whole.height() > room.height() * 9 / 10);
      seen.note = dialog->findChild<QLabel*>("note")->text();
      seen.counts = dialog->findChild<QLabel*>("counts")->text();
      seen.billedWhileOpen = Snapshot() != before;
      seen.outputWhileOpen = std::filesystem::exists(output);
      auto* buttons = dialog->findChild<QDialogButtonBox*>();
      if (button == QDialogButtonBox::Cancel) {
        buttons->button(QDialogButtonBox::Cancel)->click();
      } else {
        dialog->findChild<QPushButton*>("print")->click();
      }
    };
  }
};

TEST_F(PreviewTest, ShowsThePagesBillsNothingWhileOpenThenPrintsThemOnTheSamePrinter) {
  const Items before = Snapshot();
  Seen seen;
  modals.Then(ChoosePrinterRow(kPdf));
  modals.Then(LookThenClose(seen, before, PdfFile(), QDialogButtonBox::Ok));
  Print();

  EXPECT_EQ(widget->ErrorNumber(), 0u) << widget->ErrorDescription().toStdString();
  EXPECT_EQ(modals.Answered(), 2) << "the printer is asked once, for the preview";
  EXPECT_EQ(modals.Unexpected(), 0);
  EXPECT_GT(seen.pages, 1);
  EXPECT_EQ(seen.afterNext, 1);
  EXPECT_EQ(seen.afterPrevious, 0);
  EXPECT_EQ(seen.zoomBefore, 100);
  EXPECT_EQ(seen.zoomAfter, 125);
  EXPECT_TRUE(seen.pageDrawn);
  EXPECT_TRUE(seen.widthFitted);
  EXPECT_TRUE(seen.pageFitted);
  EXPECT_TRUE(seen.note.contains("Provisional")) << seen.note.toStdString();
  EXPECT_FALSE(seen.billedWhileOpen);
  EXPECT_FALSE(seen.outputWhileOpen);

  // Printed for real: the same pages, and every invoice of the statements billed.
  const Items after = Snapshot();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].outcome, Outcome::Printed);
  EXPECT_GT(ended[0].statements, 0);
  EXPECT_EQ(ended[0].invoices, Billed(before, after));
  EXPECT_GT(ended[0].invoices, 0);
  EXPECT_EQ(
      seen.counts,
      QString("Statements: %1    Invoices: %2").arg(ended[0].statements).arg(ended[0].invoices));
  const std::string info = talbreno::testing::RunTool("pdfinfo '" + PdfFile() + "'");
  std::smatch pages;
  ASSERT_TRUE(std::regex_search(info, pages, std::regex(R"(Pages:\s+(\d+))"))) << info;
  EXPECT_EQ(std::stoi(pages[1]), seen.pages);
  EXPECT_EQ(ended[0].output, QString::fromStdString(PdfFile()));
  auto* notice = widget->findChild<QLabel*>("RunNotice");
  EXPECT_FALSE(notice->isHidden());
  EXPECT_TRUE(notice->text().contains(QString::fromStdString(PdfFile())));
  EXPECT_FALSE(Variables::TheDatabase);
  EXPECT_EQ(demo.use_count(), 1);
}

// Cancelled at the preview, on the dot-matrix printer, whose pages are text drawn on screen:
// the database is as it was and no file is written.
TEST_F(PreviewTest, CancelBillsNothing) {
  const Items before = Snapshot();
  Seen seen;
  modals.Then(ChoosePrinterRow(kMatric));
  modals.Then(LookThenClose(seen, before, TextFile(), QDialogButtonBox::Cancel));
  Print();

  EXPECT_EQ(widget->ErrorNumber(), 0u) << widget->ErrorDescription().toStdString();
  EXPECT_EQ(modals.Unexpected(), 0);
  EXPECT_GT(seen.pages, 1);
  EXPECT_TRUE(seen.pageDrawn);
  EXPECT_TRUE(seen.widthFitted);
  EXPECT_TRUE(seen.pageFitted);
  EXPECT_FALSE(seen.billedWhileOpen);
  EXPECT_TRUE(Snapshot() == before);
  EXPECT_FALSE(std::filesystem::exists(TextFile()));
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].outcome, Outcome::Cancelled);
  EXPECT_GT(ended[0].statements, 0) << "the statements previewed";
  EXPECT_EQ(ended[0].output, QString());
  EXPECT_TRUE(widget->findChild<QLabel*>("RunNotice")->isHidden());
  EXPECT_TRUE(widget->isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(Variables::TheDatabase);
}

// Nothing to print: no preview, the message, and it comes once the preview's transaction is
// undone, so that a clerk who leaves it open does not lock another clerk's run out.
TEST_F(PreviewTest, NothingToPrintShowsTheMessageWithTheDatabaseFree) {
  const std::string path = folder.filePath("demo.db").toStdString();
  demo = MakeDemo(path);
  const auto other = orbalink::Open(path, {std::chrono::milliseconds(0)});
  widget->setProperty("W_Periode", "200110");  // every invoice up to then is billed
  QString message;
  bool otherCouldWrite = false;
  modals.Then(ChoosePrinterRow(kPdf));
  modals.Then([&](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    ASSERT_NE(box, nullptr) << modal.metaObject()->className();
    message = box->text();
    try {
      other->OpenFile("TEMPO")->Write("PROBE", "written meanwhile");
      otherCouldWrite = true;
    } catch (const std::exception& locked) {
      ADD_FAILURE() << locked.what();
    }
    box->button(QMessageBox::Ok)->click();
  });
  Print();

  EXPECT_EQ(message, QString("Aucun bordereau à éditer."));
  EXPECT_TRUE(otherCouldWrite);
  EXPECT_EQ(modals.Unexpected(), 0);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].outcome, Outcome::NothingToPrint);
  EXPECT_EQ(ended[0].statements, 0);
}

// A database of the host's own that forwards to the store without being one of its wrappers:
// the run can neither lock it nor undo a preview in it.
class NotAStore : public Database {
 public:
  explicit NotAStore(std::shared_ptr<Database> inner) : inner_(std::move(inner)) {}
  std::shared_ptr<File> OpenFile(const std::string& name) override {
    return inner_->OpenFile(name);
  }
  std::shared_ptr<DynamicArray> Select(const std::string& query, const std::string& option,
                                       std::int32_t& status) override {
    return inner_->Select(query, option, status);
  }
  std::shared_ptr<DynamicArray> Execute(const std::string& request, const std::string& option,
                                        std::int32_t& status) override {
    return inner_->Execute(request, option, status);
  }

 private:
  std::shared_ptr<Database> inner_;
};

// Only a store of this system can undo a run: a database that is none is refused, and the run
// bills nothing rather than going ahead without a preview. A wrapper of a store (a host's spy)
// is the store it wraps.
TEST_F(PreviewTest, ADatabaseThatCannotUndoIsRefused) {
  const Items before = Snapshot();
  DynamicArray funds("CRAMNE");
  widget->TheDatabase(std::make_shared<NotAStore>(demo));
  widget->Impression(funds);

  EXPECT_EQ(widget->ErrorNumber(), kErrInvalidArgument);
  EXPECT_TRUE(widget->ErrorDescription().contains("preview"))
      << widget->ErrorDescription().toStdString();
  EXPECT_EQ(modals.Answered() + modals.Unexpected(), 0) << "refused before the printer choice";
  EXPECT_TRUE(Snapshot() == before);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].outcome, Outcome::Failed);
}

}  // namespace
}  // namespace talbreno::qt::testing
