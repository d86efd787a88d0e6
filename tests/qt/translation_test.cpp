#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <clocale>
#include <string>

#include "base/Translation.h"
#include "qt/PreviewDialog.h"
#include "qt/PrinterChoiceDialog.h"
#include "qt/Translations.h"
#include "tests/qt/WidgetFixture.h"

namespace talbreno::qt::testing {
namespace {

// The texts a user reads in one language: the widget's own and Qt's own follow the locale.
struct Language {
  const char* name;
  QLocale locale;
  const char* previewTitle;
  const char* print;
  const char* cancel;  // Qt's own button
  const char* notePrefix;
  const char* firstPage;  // "... 1 ... N" with N the page count
  const char* zoom;
};

// Names the case in the test's listing.
void PrintTo(const Language& language, std::ostream* out) {
  *out << language.name;
}

class TranslationTest : public DemoWidgetFixture, public ::testing::WithParamInterface<Language> {
 protected:
  TranslationTest() : saved_(QLocale()) {
    QLocale::setDefault(GetParam().locale);
    InstallTranslations();
    widget->setPreview(true);
  }
  ~TranslationTest() override {
    QLocale::setDefault(saved_);
    InstallTranslations(saved_);
  }

  static QString CancelText(QWidget& dialog) {
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text();
  }

 private:
  QLocale saved_;
};

TEST_P(TranslationTest, TheWidgetsTextsFollowTheLocaleAndTheControlsStayFrench) {
  const Language& language = GetParam();
  QString printerTitle, printerPrompt, printerCancel;
  modals.Then([&](QWidget& dialog) {
    printerTitle = dialog.windowTitle();
    printerPrompt = dialog.findChild<QLabel*>()->text();
    printerCancel = CancelText(dialog);
    ChoosePrinterRow(kPdf)(dialog);
  });
  QString title, print, cancel, note, page, zoom;
  int pages = 0;
  modals.Then([&](QWidget& modal) {
    auto* dialog = qobject_cast<PreviewDialog*>(&modal);
    ASSERT_NE(dialog, nullptr) << modal.metaObject()->className();
    title = dialog->windowTitle();
    print = dialog->findChild<QPushButton*>("print")->text();
    cancel = CancelText(*dialog);
    note = dialog->findChild<QLabel*>("note")->text();
    page = dialog->findChild<QLabel*>("pageNumber")->text();
    zoom = dialog->findChild<QLabel*>("zoom")->text();
    pages = dialog->PageCount();
    // The picture of the preview in the docs is drawn by this test when asked.
    const QString screenshot = qEnvironmentVariable("TALBRENO_PREVIEW_SCREENSHOT");
    if (!screenshot.isEmpty() && language.locale.language() == QLocale::French) {
      dialog->resize(1180, 760);  // a page's whole width at 100 %
      EXPECT_TRUE(dialog->grab().save(screenshot, "PNG")) << screenshot.toStdString();
    }
    dialog->reject();
  });
  Print();

  EXPECT_EQ(modals.Unexpected(), 0);
  EXPECT_EQ(printerTitle, QString("Impression des bordereaux"));
  EXPECT_EQ(printerPrompt, QString("Imprimante :"));
  EXPECT_EQ(printerCancel, QString(language.cancel));
  EXPECT_EQ(title, QString(language.previewTitle));
  EXPECT_EQ(print, QString(language.print));
  EXPECT_EQ(cancel, QString(language.cancel));
  EXPECT_TRUE(note.startsWith(language.notePrefix)) << note.toStdString();
  EXPECT_EQ(page, QString(language.firstPage).arg(pages));
  EXPECT_EQ(zoom, QString(language.zoom));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, TranslationTest,
    ::testing::Values(Language{"French", QLocale(QLocale::French, QLocale::France),
                               "Aperçu avant impression", "Imprimer", "Annuler",
                               "Provisoire :", "Page 1 sur %1", "100 %"},
                      Language{"English", QLocale(QLocale::English, QLocale::UnitedStates),
                               "Print preview", "Print", "Cancel", "Provisional:", "Page 1 of %1",
                               "100%"}),
    [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

// A failed run's cause comes from the library (a store's, a printer's), through gettext: the
// widget finds the library's catalog, so that a French session reads it in French too.
TEST(LibraryMessagesTest, AFrenchSessionReadsTheLibrarysCausesInFrench) {
  const std::string saved = std::setlocale(LC_MESSAGES, nullptr);
  if (std::setlocale(LC_MESSAGES, "fr_FR.UTF-8") == nullptr) {
    GTEST_SKIP() << "no French locale on this system";
  }
  InstallTranslations(QLocale(QLocale::French, QLocale::France));
  const std::string cause =
      talbreno::Tr("{1} is read-only", {talbreno::Tr("the database '{1}'", {"dept.db"})});
  InstallTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
  std::setlocale(LC_MESSAGES, saved.c_str());
  EXPECT_EQ(cause, "la base de données « dept.db » est en lecture seule");
}

}  // namespace
}  // namespace talbreno::qt::testing
