#include <QAbstractButton>
#include <QMessageBox>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/qt/ModalScript.h"
#include "tests/qt/WidgetFixture.h"

namespace talbreno::qt::testing {
namespace {

// Answers the question whether to replace the file with button, noting its text.
ModalScript::Step Answer(QMessageBox::StandardButton button, QString& asked) {
  return [button, &asked](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    ASSERT_NE(box, nullptr) << modal.metaObject()->className();
    asked = box->text();
    box->button(button)->click();
  };
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using ReplaceFileTest = DemoWidgetFixture;

// A document already there may be the only copy of statements sent to a fund: the widget asks
// before it replaces it, and "No" (the default) bills nothing and leaves the file as it was.
TEST_F(ReplaceFileTest, AnExistingDocumentIsReplacedOnlyWhenTheUserSaysSo) {
  std::ofstream(PdfFile()) << "last month's statements";
  const Items before = Snapshot();
  QString asked;
  modals.Then(ChoosePrinterRow(kPdf));
  modals.Then(Answer(QMessageBox::No, asked));
  Print();
  EXPECT_TRUE(asked.contains(QString::fromStdString(PdfFile()))) << asked.toStdString();
  EXPECT_EQ(Contents(PdfFile()), "last month's statements");
  EXPECT_EQ(Snapshot(), before) << "nothing billed";
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].outcome, TalbrenoWidget::RunOutcome::Cancelled);

  modals.Then(ChoosePrinterRow(kPdf));
  modals.Then(Answer(QMessageBox::Yes, asked));
  Print();
  EXPECT_EQ(Contents(PdfFile()).rfind("%PDF", 0), 0u) << "the run's statements replaced it";
  EXPECT_NE(Snapshot(), before);
  EXPECT_EQ(modals.Unexpected(), 0);
}

// A widget made with no settings writes its documents under the command line's names, in the
// current folder: the period and the kind of run in them.
TEST(DocumentNamesTest, TheFilePrintersWriteTheCommandLinesNames) {
  TalbrenoWidget widget;
  const std::vector<std::string> printers = widget.Platform().Printers();
  const auto indexOf = [&](const std::string& name) {
    return static_cast<std::size_t>(std::find(printers.begin(), printers.end(), name) -
                                    printers.begin());
  };
  widget.setW_Periode("200206");
  DynamicArray request;  // no fund: the run is refused, after its documents are named
  for (const bool reprint : {false, true}) {
    widget.setW_Reprise(reprint);
    widget.Impression(request);
    const std::string kind = reprint ? "-reprint" : "";
    EXPECT_EQ(widget.Platform().FileOf(indexOf("PDF")), "bordereaux-200206" + kind + ".pdf");
    EXPECT_EQ(widget.Platform().FileOf(indexOf("MATRIC")), "bordereaux-200206" + kind + ".txt");
  }
}

}  // namespace
}  // namespace talbreno::qt::testing
