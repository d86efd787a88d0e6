/*
 * Tests the Qt widget that wraps the control: its meta-object description, its properties, its
 * methods called directly or by name, and whole print runs. The fixture supplies `widget`, an
 * in-memory `store`, and a `modals` queue whose handlers answer, in order, each dialog the widget
 * opens; `Answered()` and `Unexpected()` count the dialogs handled and those that arrived with no
 * handler left. A run's outcome is read back through `ErrorNumber` and `ErrorDescription`, the
 * process-wide `Variables::TheDatabase` (expected empty once a run ends), the widget's enabled
 * state, the override cursor, and the PDF or text file a printer wrote.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QSignalSpy>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/Text.h"
#include "data/DbError.h"
#include "data/WorkItems.h"
#include "platform/SystemUserName.h"
#include "qt/PrinterChoiceDialog.h"
#include "tests/qt/WidgetFixture.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/ArchiveRecord.h"

namespace talbreno::qt::testing {
namespace {

// The null test comes first because `overrideCursor()` gives null when no cursor is set, and its
// shape cannot be read then.
bool WaitCursorShown() {
  return QApplication::overrideCursor() != nullptr &&
         QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// Returns the whole file as one string; a file that cannot be opened yields an empty string, so
// the searches on it fail instead of throwing.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

using WidgetTest = WidgetFixture;

TEST_F(WidgetTest, ShowsTheLabelAndDescribesItselfToTheMetaObjectSystem) {
  auto* label = widget->findChild<QLabel*>("Etq_Edition");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QString("Edition des bordereaux aux caisses"));
  // The `Controls` property must list exactly one object, the label, in that order.
  EXPECT_EQ(widget->property("Controls").value<QObjectList>(), QObjectList{label});

  const QMetaObject& meta = *widget->metaObject();
  EXPECT_STREQ(meta.classInfo(meta.indexOfClassInfo("Library")).value(), "Talbreno");
  EXPECT_STREQ(meta.classInfo(meta.indexOfClassInfo("Class")).value(), "Ctr_Talbreno");
  // The control raises no events; the signals are the widget's own: its properties' changes
  // and its report of a run.
  QStringList signalList;
  // Starting at `methodOffset()` skips the signals inherited from `QWidget` and its bases, so only
  // the widget class's own signals are collected.
  for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
    if (meta.method(i).methodType() == QMetaMethod::Signal) {
      signalList << QString::fromLatin1(meta.method(i).methodSignature());
    }
  }
  EXPECT_TRUE(
      signalList.contains("RunEnded(talbreno::qt::TalbrenoWidget::RunOutcome,int,int,"
                          "QString)"));
  // Every own signal must be either the run report or a property notification named `...Changed(`.
  for (const QString& changed : signalList) {
    EXPECT_TRUE(changed.startsWith("RunEnded(") || changed.contains("Changed("))
        << changed.toStdString();
  }
  // `indexOfMethod` matches the normalized signature exactly, so each name must carry its
  // namespace qualification and reference marks as written here.
  for (const char* method :
       {"Impression(talbreno::DynamicArray&)", "Traitement_OrgPriseChg(talbreno::DynamicArray&)",
        "Requete_ArchiveBordCaisse(talbreno::DynamicArray&,short&)", "Fin_Page()",
        "Recherche_SommeLettre(QString&)", "PickExe(talbreno::DynamicArray&)"}) {
    EXPECT_GE(meta.indexOfMethod(method), 0) << method;
  }
}

TEST_F(WidgetTest, PropertiesReachTheControlsMembers) {
  // `setProperty` returns true only when a property of that name exists and takes the value.
  EXPECT_TRUE(widget->setProperty("W_Periode", "202403"));
  EXPECT_TRUE(widget->setProperty("W_Entite", "Entité 1"));
  EXPECT_TRUE(widget->setProperty("W_Reprise", true));
  EXPECT_TRUE(widget->setProperty("W_Rang", 17));
  const Ctr_Talbreno& control = widget->Control();
  EXPECT_EQ(control.W_Periode, "202403");
  EXPECT_EQ(control.W_Entite, "Entité 1");
  EXPECT_TRUE(control.W_Reprise);
  EXPECT_EQ(control.W_Rang, 17);
  EXPECT_EQ(widget->property("W_Entite").toString(), QString("Entité 1"));

  // A counter past 16 bits is refused, as the control's own assignment is.
  widget->setProperty("W_Rang", 40000);
  // The refused value leaves the member at its previous 17 and records `kErrOverflow` instead.
  EXPECT_EQ(widget->ErrorNumber(), kErrOverflow);
  EXPECT_EQ(control.W_Rang, 17);
}

// A form binds to the properties: every one a host can read notifies its changes, once a
// change, whether the host set it or a call of the control moved it; setting a value it has
// already says nothing.
TEST_F(WidgetTest, EveryPropertyNotifiesItsChanges) {
  const QMetaObject& meta = *widget->metaObject();
  // Starting at `propertyOffset()` checks only the widget class's own properties; each must either
  // notify or be constant.
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
    const QMetaProperty property = meta.property(i);
    EXPECT_TRUE(property.hasNotifySignal() || property.isConstant()) << property.name();
  }
  struct Case {
    const char* property;
    QVariant value;
  };
  const Case cases[] = {{"W_Periode", "200206"}, {"W_Entite", "55"},       {"W_Act", "AM"},
                        {"W_Reprise", true},     {"W_SauveReprise", true}, {"W_TotalFin", true},
                        {"W_Rang", 12},          {"Preview", true}};
  for (const Case& c : cases) {
    const QMetaProperty property = meta.property(meta.indexOfProperty(c.property));
    QSignalSpy spy(widget.get(), property.notifySignal());
    // The second identical set must emit nothing, so the spy counts exactly one signal.
    widget->setProperty(c.property, c.value);
    widget->setProperty(c.property, c.value);
    EXPECT_EQ(spy.count(), 1) << c.property;
  }
  // A call that fails changes the error; W_Rang past 16 bits is such a call.
  QSignalSpy error(widget.get(), &TalbrenoWidget::ErrorChanged);
  QSignalSpy rang(widget.get(), &TalbrenoWidget::W_RangChanged);
  widget->setProperty("W_Rang", 40000);
  EXPECT_EQ(error.count(), 1);
  // The refused write reports only through `ErrorChanged`; `W_Rang` did not move, so its own
  // signal stays silent.
  EXPECT_EQ(rang.count(), 0);
}

TEST_F(WidgetTest, MethodsCalledByNameReportFailuresAndReturnByReference) {
  DynamicArray funds("C1");
  // No database handed in: the run fails at its first file, and says so.
  ASSERT_TRUE(
      QMetaObject::invokeMethod(widget.get(), "Impression", Q_ARG(talbreno::DynamicArray&, funds)));
  EXPECT_EQ(widget->ErrorNumber(), kErrObjectNotSet);
  EXPECT_TRUE(widget->ErrorDescription().contains("TheDatabase"))
      << widget->ErrorDescription().toStdString();
  // The failure comes before any dialog opens, so no modal was seen at all.
  EXPECT_EQ(modals.Answered() + modals.Unexpected(), 0);

  // A database without the run's files: the database's own number comes through whole.
  widget->TheDatabase(orbalink::Open(":memory:"));
  widget->Impression(funds);
  EXPECT_EQ(widget->ErrorNumber(), kErrNoSuchFile);
  EXPECT_EQ(widget->property("ErrorNumber").toUInt(), kErrNoSuchFile);
  EXPECT_TRUE(widget->ErrorDescription().contains("ORGPRISECHARGE"))
      << widget->ErrorDescription().toStdString();

  // The argument is rewritten in place; "12,50" comes back zero-padded to ten characters as
  // "0000012,50".
  QString amount = "12,50";
  ASSERT_TRUE(
      QMetaObject::invokeMethod(widget.get(), "Recherche_SommeLettre", Q_ARG(QString&, amount)));
  EXPECT_EQ(widget->ErrorNumber(), 0u);
  EXPECT_EQ(amount, QString("0000012,50"));
  EXPECT_FALSE(Variables::W_SommeLettre.empty());
}

TEST_F(WidgetTest, PrinterChoiceListsTheCollectionAndCancelGivesMinusOne) {
  const std::shared_ptr<Utility> utility = widget->Platform().CreateUtility();
  QStringList listed;
  // The value -2 is neither -1 nor a row index, so a value left at -2 shows the handler never ran.
  int selected = -2;
  modals.Then([&](QWidget& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QString(PrinterChoiceDialog::kTitle));
    auto* list = dialog.findChild<QListWidget*>("printers");
    for (int row = 0; row < list->count(); ++row) listed << list->item(row)->text();
    selected = list->currentRow();
    Cancel()(dialog);
  });
  // Cancelling the choice gives the string "-1". The list shows the fixture's four printers, with
  // `kLaser` preselected.
  EXPECT_EQ(utility->ChoosePrinter(""), "-1");
  EXPECT_EQ(listed, (QStringList{"Laser", "Bureau", "PDF", "MATRIC"}));
  EXPECT_EQ(selected, kLaser);

  modals.Then(ChoosePrinterRow(kMatric));
  // Choosing the `kMatric` row returns that row's index as text, here "3" for the fourth entry.
  EXPECT_EQ(utility->ChoosePrinter(""), "3");
  EXPECT_EQ(utility->DateToNumber("01/01/2002"), "12420");
  EXPECT_EQ(modals.Unexpected(), 0);
}

TEST_F(WidgetTest, CancelledChoicePrintsNothingAndReleasesTheDatabase) {
  DynamicArray funds("C1");
  widget->TheDatabase(store);
  modals.Then([](QWidget& dialog) {
    // The printer is chosen before the wait cursor is set, so no override cursor is active while
    // the dialog is open.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    Cancel()(dialog);
  });
  widget->Impression(funds);
  EXPECT_EQ(widget->ErrorNumber(), 0u);
  EXPECT_EQ(modals.Answered(), 1);
  EXPECT_EQ(modals.Unexpected(), 0);
  EXPECT_FALSE(Variables::TheDatabase);
  // After the run neither the global nor the widget keeps the store, so the fixture holds its only
  // reference.
  EXPECT_EQ(store.use_count(), 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(widget->isEnabled());
}

// Nothing to print: the message comes up while the run holds the widget disabled under the
// wait cursor, and a second call in the meantime is refused.
TEST_F(WidgetTest, EmptySelectionShowsTheMessageDuringTheRun) {
  // With the invoice fields defined, the selection runs and finds nothing for the period instead
  // of failing.
  talbreno::testing::DefineInvoiceFields(*store);
  DynamicArray funds("C1");
  widget->setProperty("W_Periode", "202401");
  widget->TheDatabase(store);
  bool enabledDuringRun = true;
  bool waitCursorDuringRun = false;
  std::uint32_t secondCallError = 0;
  modals.Then(ChoosePrinterRow(kPdf));
  modals.Then([&](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QString("Message VORSALIND"));
    EXPECT_EQ(box->text(), QString("Aucun bordereau à éditer."));
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    enabledDuringRun = widget->isEnabled();
    waitCursorDuringRun = WaitCursorShown();
    DynamicArray other("C2");
    // This nested call arrives while the first run is still open; it is refused with
    // `kErrInvalidArgument`.
    widget->Impression(other);
    secondCallError = widget->ErrorNumber();
    box->button(QMessageBox::Ok)->click();
  });
  widget->Impression(funds);

  EXPECT_EQ(modals.Answered(), 2);
  EXPECT_EQ(modals.Unexpected(), 0);
  EXPECT_FALSE(enabledDuringRun);
  EXPECT_TRUE(waitCursorDuringRun);
  EXPECT_EQ(secondCallError, kErrInvalidArgument);
  // The refused nested call does not leave its error on the outer run, which ends with no error.
  EXPECT_EQ(widget->ErrorNumber(), 0u);
  EXPECT_TRUE(widget->isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The printer chosen in the dialog remains the current one after the run ends.
  EXPECT_EQ(widget->Platform().CurrentPrinterIndex(), static_cast<std::size_t>(kPdf));
  // An empty selection writes no PDF, even though the PDF printer was chosen.
  EXPECT_FALSE(std::filesystem::exists(PdfFile()));
  EXPECT_FALSE(Variables::TheDatabase);
}

// The control goes on past a failing step, but the host must learn of it: a run whose archive
// generation failed ends with that failure in ErrorNumber and ErrorDescription.
TEST_F(WidgetTest, AStepTheRunSkippedIsTheCallsFailure) {
  talbreno::testing::DefineInvoiceFields(*store);
  // One invoice item is written so that the selection is not empty and the run reaches archive
  // generation, which fails here.
  store->OpenFile("FACTURORG")
      ->Write("I1",
              "\xFE"
              "C1\xFE"
              "202401");
  widget->setProperty("W_Periode", "202401");
  widget->TheDatabase(store);
  modals.Then(ChoosePrinterRow(kPdf));
  DynamicArray funds("C1");
  widget->Impression(funds);
  EXPECT_EQ(widget->ErrorNumber(), kErrUnknownProgram);
  EXPECT_TRUE(widget->ErrorDescription().contains("GENEREARCHIVETALBRENO"))
      << widget->ErrorDescription().toStdString();
  EXPECT_FALSE(std::filesystem::exists(PdfFile()));
}

// A host that knows the control only by name: a reprint of the user's last statements on the
// dot-matrix file printer.
TEST_F(WidgetTest, ReprintRunDrivenByName) {
  using talbreno::testing::ArchiveText;
  using talbreno::testing::ClosingSection;
  using talbreno::testing::FullStatement;
  // The archive item and the user's statement list under TEMPO point to the same key, so the
  // reprint has ready-made statements to print.
  store->OpenFile("ARCHIVEBORDCAISSE")
      ->Write("E1ACTC1202401000001", ArchiveText(FullStatement(3, ClosingSection{}).AllRows()));
  store->OpenFile("TEMPO")->Write(
      talbreno::workitems::StatementListKey(text::UCase(platform::SystemUserName())),
      "E1ACTC1202401000001");
  modals.Then(ChoosePrinterRow(kMatric));

  QObject& host = *widget;
  host.setProperty("W_Periode", "202401");
  host.setProperty("W_Entite", "E1");
  host.setProperty("W_Act", "ACT");
  host.setProperty("W_Reprise", true);
  std::shared_ptr<Database> database = store;
  ASSERT_TRUE(QMetaObject::invokeMethod(&host, "TheDatabase",
                                        Q_ARG(std::shared_ptr<talbreno::Database>, database)));
  // The local copy is dropped after the call, so later ownership checks do not count the test's
  // own reference.
  database.reset();
  DynamicArray funds("C1");
  ASSERT_TRUE(
      QMetaObject::invokeMethod(&host, "Impression", Q_ARG(talbreno::DynamicArray&, funds)));

  EXPECT_EQ(host.property("ErrorNumber").toUInt(), 0u);
  EXPECT_EQ(modals.Unexpected(), 0);
  const std::string printed = ReadFile(TextFile());
  EXPECT_NE(printed.find("Column01"), std::string::npos) << printed;
  EXPECT_NE(printed.find("d03c15"), std::string::npos) << printed;
  // Output for the dot-matrix printer goes to the text file, and the fixture's job counter stays
  // at zero.
  EXPECT_EQ(*jobs, 0);
  // The run leaves the host's `W_Reprise` setting as it was.
  EXPECT_TRUE(host.property("W_Reprise").toBool());
  EXPECT_FALSE(Variables::TheDatabase);
  EXPECT_TRUE(widget->isEnabled());
}

}  // namespace
}  // namespace talbreno::qt::testing
