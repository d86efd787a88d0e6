/*
 * Drives the example HostForm the way a user does: it clicks the print button, answers each modal
 * dialog with a step queued beforehand, then reads the PDF back with pdftotext or checks the
 * database file on disk. Steps are queued with modals.Then before the click that opens the
 * dialogs, in the order the dialogs appear. The fixture keeps the PDF, text and database files in
 * one temporary folder. It clears the shared Variables state on both sides of each test.
 */
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "control/Variables.h"
#include "qt/example/HostForm.h"
#include "tests/platform/Scratch.h"
#include "tests/qt/ModalScript.h"

namespace talbreno::qt::testing {
namespace {

// The example host as a user works it: the print button, the printer dialog, the PDF.
class HostFormTest : public ::testing::Test {
 protected:
  // Variables is reset on entry and again on exit, so a test starts with no globals from an
  // earlier one and leaves none behind.
  HostFormTest() { Variables::Reset(); }
  ~HostFormTest() override { Variables::Reset(); }

  platform::PrinterSettings Settings() const {
    platform::PrinterSettings settings;
    settings.pdfFile = PdfFile();
    settings.textFile = folder.filePath("out.txt").toStdString();
    return settings;
  }
  std::string PdfFile() const { return folder.filePath("out.pdf").toStdString(); }
  std::string DatabaseFile() const { return folder.filePath("demo.db").toStdString(); }

  // The text of the message box that comes up next; it is answered OK.
  ModalScript::Step ReadMessage(QString& text) {
    // The step holds text by reference, so the QString must outlive the click that runs the step;
    // each test's local does.
    return [&text](QWidget& modal) {
      auto* box = qobject_cast<QMessageBox*>(&modal);
      ASSERT_NE(box, nullptr);
      text = box->text();
      box->button(QMessageBox::Ok)->click();
    };
  }

  QTemporaryDir folder;
  ModalScript modals;
};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search restarts one character after each match, so overlapping matches count: "aaa" with
  // part "aa" gives 2.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(HostFormTest, PrintsTheDemoStatementsOnceThenHasNothingLeft) {
  HostForm form(DatabaseFile(), true, Settings());
  auto* print = form.findChild<QPushButton*>("print");
  modals.Then(ChoosePrinterNamed("PDF"));
  print->click();
  ASSERT_EQ(modals.Unexpected(), 0);
  const std::string text = talbreno::testing::RunTool("pdftotext '" + PdfFile() + "' -");
  // More than one heading and more than one "Page : 1" means the document holds several
  // statements, each numbered from page 1.
  EXPECT_GT(Count(text, "BORDEREAU DES FACTURES D'AIDE MÉNAGÈRE À DOMICILE"), 1u) << text;
  EXPECT_GT(Count(text, "Page : 1"), 1u);

  // Every invoice of the period is billed now. The document is there: the widget asks first.
  QString message;
  // The second click meets the first run's PDF, so the replace question comes between the printer
  // choice and the message.
  modals.Then(ChoosePrinterNamed("PDF"));
  modals.Then(ReplaceTheFile());
  modals.Then(ReadMessage(message));
  print->click();
  EXPECT_EQ(message, QString("Aucun bordereau à éditer."));
  EXPECT_EQ(modals.Unexpected(), 0);
  EXPECT_TRUE(print->isEnabled());
}

TEST_F(HostFormTest, AMissingDatabaseIsNamedAndNotMade) {
  // Built with false, the form must name the missing database file by its path and not create it.
  HostForm form(DatabaseFile(), false, Settings());
  QString message;
  modals.Then(ReadMessage(message));
  form.findChild<QPushButton*>("print")->click();
  EXPECT_TRUE(message.contains(QString::fromStdString(DatabaseFile()))) << message.toStdString();
  EXPECT_FALSE(QFile::exists(QString::fromStdString(DatabaseFile())));
}

}  // namespace
}  // namespace talbreno::qt::testing
