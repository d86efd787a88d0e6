#pragma once

#include <chrono>
#include <memory>

#include <QObjectList>
#include <QString>
#include <QWidget>

#include "control/Ctr_Talbreno.h"
#include "platform/PrinterCollection.h"
#include "platform/Spooler.h"
#include "qt/MetaTypes.h"
#include "qt/QtPlatform.h"
#include "qt/WidgetHost.h"
#include "run/Outcome.h"
#include "run/Runner.h"

class QLabel;

namespace talbreno::qt {

// The control as a widget on a host's form. It owns a Ctr_Talbreno and the Qt platform it
// runs on, and shows the label Etq_Edition.
//
// Everything a host needs is reachable by name through the meta-object system: the public
// members as properties, the public methods as invokable methods with the control's argument
// types (object arguments and by-reference arguments as references). The control itself
// raises no events; the widget adds one signal of its own, RunEnded, for hosts that want to
// know how a print run went without reading the properties after the call.
//
// Called through the widget, a method never throws: its failure is left in ErrorNumber and
// ErrorDescription (0 and "" when the last call succeeded), as a call by name reports it.
// Control() gives the control itself, whose methods throw talbreno::Error.
//
// Impression runs through the run library, as the command line's runs do: before anything is
// billed the period, the codes and the funds are checked (against the database too: a fund it
// does not pay, another entity's database), and the login's run lock is taken, so that a run
// beside another of the same login waits, then fails. A refused run bills nothing and leaves
// error 5 with the reason; the database handed in must be one of this system's stores.
//
// With Preview on, Impression shows the run's statements on screen before it prints them:
// the whole run is made in a transaction that is undone, and only "Print" in the preview runs
// it again for real. After a run on a file printer the widget says under its label where the
// file went.
class TalbrenoWidget : public QWidget {
  Q_OBJECT
  Q_CLASSINFO("Library", "Talbreno")
  Q_CLASSINFO("Class", "Ctr_Talbreno")
  Q_CLASSINFO("DefaultInterface", "_Ctr_Talbreno")
  Q_CLASSINFO("EventInterface", "__Ctr_Talbreno")
  // Each property notifies its changes, whether a host set it or a call of the control changed
  // it (W_TotalFin and W_Rang move during a run, the error with every call), so that a form
  // can bind to it.
  Q_PROPERTY(QString W_Periode READ W_Periode WRITE setW_Periode NOTIFY W_PeriodeChanged)
  Q_PROPERTY(QString W_Entite READ W_Entite WRITE setW_Entite NOTIFY W_EntiteChanged)
  Q_PROPERTY(QString W_Act READ W_Act WRITE setW_Act NOTIFY W_ActChanged)
  Q_PROPERTY(bool W_Reprise READ W_Reprise WRITE setW_Reprise NOTIFY W_RepriseChanged)
  Q_PROPERTY(
      bool W_SauveReprise READ W_SauveReprise WRITE setW_SauveReprise NOTIFY W_SauveRepriseChanged)
  Q_PROPERTY(bool W_TotalFin READ W_TotalFin WRITE setW_TotalFin NOTIFY W_TotalFinChanged)
  Q_PROPERTY(int W_Rang READ W_Rang WRITE setW_Rang NOTIFY W_RangChanged)
  Q_PROPERTY(QObjectList Controls READ Controls CONSTANT DESIGNABLE false)
  Q_PROPERTY(uint ErrorNumber READ ErrorNumber NOTIFY ErrorChanged DESIGNABLE false)
  Q_PROPERTY(QString ErrorDescription READ ErrorDescription NOTIFY ErrorChanged DESIGNABLE false)
  Q_PROPERTY(bool Preview READ Preview WRITE setPreview NOTIFY PreviewChanged)

 public:
  // How a call of Impression ended. Cancelled: the user chose no printer, or cancelled the
  // preview; nothing was billed.
  enum class RunOutcome { Printed, NothingToPrint, Failed, Cancelled };
  Q_ENUM(RunOutcome)

  // Prints on the CUPS queues and the file printers, which write in the current folder under
  // the names the command line gives them: "bordereaux-200206.pdf", "bordereaux-200206-
  // reprint.pdf" (".txt" for the dot-matrix file).
  explicit TalbrenoWidget(QWidget* parent = nullptr);
  // The file printers write the files settings names.
  TalbrenoWidget(std::unique_ptr<platform::Spooler> spooler, platform::PrinterSettings settings,
                 QWidget* parent = nullptr);
  ~TalbrenoWidget() override;

  Ctr_Talbreno& Control() { return runner_->Control(); }
  const Ctr_Talbreno& Control() const { return runner_->Control(); }
  QtPlatform& Platform() { return *platform_; }

  QString W_Periode() const;
  void setW_Periode(const QString& value);
  QString W_Entite() const;
  void setW_Entite(const QString& value);
  QString W_Act() const;
  void setW_Act(const QString& value);
  bool W_Reprise() const { return runner_->Control().W_Reprise; }
  void setW_Reprise(bool value);
  bool W_SauveReprise() const { return runner_->Control().W_SauveReprise; }
  void setW_SauveReprise(bool value);
  bool W_TotalFin() const { return runner_->Control().W_TotalFin; }
  void setW_TotalFin(bool value);
  int W_Rang() const { return runner_->Control().W_Rang; }
  // A value outside -32768..32767 is refused (ErrorNumber 6) and W_Rang keeps its value.
  void setW_Rang(int value);
  // The child controls: the label Etq_Edition.
  QObjectList Controls() const;

  // The error's number whole: the database's numbers (0x8004000B ...) are above 2^31.
  uint ErrorNumber() const { return errorNumber_; }
  QString ErrorDescription() const { return errorDescription_; }

  // Whether Impression previews the run before printing it; off unless the host turns it on.
  bool Preview() const { return preview_; }
  void setPreview(bool on);

  // How long Impression waits for another run of the login on the same database to end before
  // it fails; 5 s unless the host says otherwise (the form is frozen meanwhile).
  void SetRunWait(std::chrono::milliseconds wait) { runWait_ = wait; }

  Q_INVOKABLE void TheClient(std::shared_ptr<talbreno::Client> client);
  Q_INVOKABLE void TheDatabase(std::shared_ptr<talbreno::Database> database);
  Q_INVOKABLE void Impression(talbreno::DynamicArray& W_Requete);
  Q_INVOKABLE void Traitement_OrgPriseChg(talbreno::DynamicArray& W_Requete);
  Q_INVOKABLE void Traitement_FacturOrg(talbreno::DynamicArray& W_RequeteFacturOrg);
  Q_INVOKABLE void Requete_ArchiveBordCaisse(talbreno::DynamicArray& W_Req, short& W_Ind);
  Q_INVOKABLE void Imprime_Entete_Bordereau_Fact();
  Q_INVOKABLE void Entete_Tableau_Bordereau_Fact();
  Q_INVOKABLE void Imprime_Detail_Bordereau_Fact();
  Q_INVOKABLE void Fin_Tableau_Bordereau();
  Q_INVOKABLE void Fin_Page_Bordereau();
  Q_INVOKABLE void Fin_Page();
  Q_INVOKABLE void Recherche_SommeLettre(QString& Montant);
  Q_INVOKABLE void PickExe(talbreno::DynamicArray& W_RequeteFacturOrg);

 signals:
  void W_PeriodeChanged(const QString& value);
  void W_EntiteChanged(const QString& value);
  void W_ActChanged(const QString& value);
  void W_RepriseChanged(bool value);
  void W_SauveRepriseChanged(bool value);
  void W_TotalFinChanged(bool value);
  void W_RangChanged(int value);
  // ErrorNumber or ErrorDescription changed.
  void ErrorChanged();
  void PreviewChanged(bool on);

  // Sent when a call of Impression ends (not one refused because another is in progress),
  // once ErrorNumber and ErrorDescription hold its outcome. statements and invoices are those
  // printed, or previewed when the preview was cancelled. output is where the statements
  // went: the file a file printer wrote, else the printer's name; empty when nothing was
  // printed.
  void RunEnded(talbreno::qt::TalbrenoWidget::RunOutcome outcome, int statements, int invoices,
                const QString& output);

 private:
  // The properties a call or a setter may change, to tell which changed.
  struct Values {
    QString periode, entite, act;
    bool reprise, sauveReprise, totalFin;
    int rang;
    uint errorNumber;
    QString errorDescription;
  };
  Values Snapshot() const;
  // Sends the change signal of each property that differs from before.
  void NotifyChanges(const Values& before);
  // Sets a member of the control through set, then tells whom it concerns.
  template <class Set>
  void Change(const Set& set);

  // Runs one call of the control, keeping its failure for ErrorNumber/ErrorDescription; false
  // when the call was refused because another is in progress.
  template <class Step>
  bool Dispatch(const char* member, const Step& step);
  // Dispatch without the change signals.
  template <class Step>
  bool Call(const char* member, const Step& step);

  // The run the control's members and W_Requete ask for.
  run::Request RequestOf(const DynamicArray& W_Requete) const;
  // Gives the file printers the names of request's documents.
  void NameDocuments(run::Request request);
  // The run's outcome as the call's: its error, its signal, the notice under the label.
  void Report(const run::Outcome& outcome);
  // A refusal in the widget's words.
  static QString Worded(const run::Refusal& refusal);

  std::unique_ptr<QtPlatform> platform_;
  std::unique_ptr<WidgetHost> host_;
  std::unique_ptr<run::Runner> runner_;
  QLabel* label_;
  QLabel* notice_;
  bool preview_ = false;
  // The file printers' files are named after each run (the default constructor's).
  bool namesDocuments_ = false;
  std::chrono::milliseconds runWait_{std::chrono::seconds(5)};
  uint errorNumber_ = 0;
  QString errorDescription_;
};

}  // namespace talbreno::qt
