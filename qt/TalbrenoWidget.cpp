#include "qt/TalbrenoWidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "control/Variables.h"
#include "qt/Translations.h"

namespace talbreno::qt {
namespace {

// Marks the process's run state in use for as long as it lives, however the call ends: a
// call that comes in meanwhile (from the host's handlers during the run's event processing,
// or another widget) would overwrite the state the running one is using.
class CallInProgress {
 public:
  CallInProgress() { Variables::RunInProgress = true; }
  ~CallInProgress() { Variables::RunInProgress = false; }
  CallInProgress(const CallInProgress&) = delete;
  CallInProgress& operator=(const CallInProgress&) = delete;
};

std::string ToStd(const QString& text) {
  return text.toStdString();
}
QString FromStd(const std::string& text) {
  return QString::fromStdString(text);
}

// The funds of the host's query object: its elements 1 to 4, empty ones left out (the control
// reads them by place, and an empty one names no fund). A fifth is kept, so that the run refuses
// it rather than leave it unbilled without a word.
std::vector<std::string> FundsOf(const DynamicArray& query) {
  std::vector<std::string> funds;
  for (long element = 1; element <= std::max(4L, query.DCount()); ++element) {
    if (!query.Value(element).empty()) funds.push_back(query.Value(element));
  }
  return funds;
}

}  // namespace

TalbrenoWidget::TalbrenoWidget(QWidget* parent)
    : TalbrenoWidget(platform::CupsSpooler(), platform::PrinterSettings{}, parent) {
  namesDocuments_ = true;
}

TalbrenoWidget::TalbrenoWidget(std::unique_ptr<platform::Spooler> spooler,
                               platform::PrinterSettings settings, QWidget* parent)
    : QWidget(parent),
      platform_(std::make_unique<QtPlatform>(*this, std::move(spooler), std::move(settings))),
      host_(std::make_unique<WidgetHost>(*platform_, *this)),
      runner_(std::make_unique<run::Runner>(*platform_, *host_)),
      label_(new QLabel(this)),
      notice_(new QLabel(this)) {
  InstallTranslations();
  const Label& caption = Control().Controls().Item("Etq_Edition");
  label_->setObjectName(FromStd(caption.Name));
  label_->setText(FromStd(caption.Caption));
  notice_->setObjectName("RunNotice");
  notice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  notice_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label_);
  layout->addWidget(notice_);
}

// Defined here, where the platform and the runner are complete types. The runner (and its
// control) is declared after the platform, so it goes first, before the platform it runs on.
TalbrenoWidget::~TalbrenoWidget() = default;

// The outcome is recorded when the call ends, so that a call refused in the middle of it
// (which records its own refusal) does not stand as the outcome of the whole run.
TalbrenoWidget::Values TalbrenoWidget::Snapshot() const {
  return {W_Periode(),  W_Entite(), W_Act(),      W_Reprise(),      W_SauveReprise(),
          W_TotalFin(), W_Rang(),   errorNumber_, errorDescription_};
}

void TalbrenoWidget::NotifyChanges(const Values& before) {
  const Values now = Snapshot();
  if (now.periode != before.periode) emit W_PeriodeChanged(now.periode);
  if (now.entite != before.entite) emit W_EntiteChanged(now.entite);
  if (now.act != before.act) emit W_ActChanged(now.act);
  if (now.reprise != before.reprise) emit W_RepriseChanged(now.reprise);
  if (now.sauveReprise != before.sauveReprise) emit W_SauveRepriseChanged(now.sauveReprise);
  if (now.totalFin != before.totalFin) emit W_TotalFinChanged(now.totalFin);
  if (now.rang != before.rang) emit W_RangChanged(now.rang);
  if (now.errorNumber != before.errorNumber || now.errorDescription != before.errorDescription) {
    emit ErrorChanged();
  }
}

template <class Set>
void TalbrenoWidget::Change(const Set& set) {
  const Values before = Snapshot();
  set();
  NotifyChanges(before);
}

template <class Step>
bool TalbrenoWidget::Dispatch(const char* member, const Step& step) {
  const Values before = Snapshot();
  const bool ran = Call(member, step);
  NotifyChanges(before);
  return ran;
}

template <class Step>
bool TalbrenoWidget::Call(const char* member, const Step& step) {
  if (Variables::RunInProgress) {
    errorNumber_ = kErrInvalidArgument;
    errorDescription_ = QString(
                            "%1: a print run is in progress; it must end before another call "
                            "of the control")
                            .arg(member);
    return false;
  }
  uint number = 0;
  QString description;
  {
    const CallInProgress inProgress;
    try {
      step();
    } catch (const Error& error) {
      number = error.Number();
      description = FromStd(error.what());
    } catch (const std::exception& error) {
      number = kErrUnexpected;
      description = FromStd(error.what());
    }
  }
  errorNumber_ = number;
  errorDescription_ = description;
  return true;
}

QString TalbrenoWidget::W_Periode() const {
  return FromStd(Control().W_Periode);
}
void TalbrenoWidget::setW_Periode(const QString& value) {
  Change([&] { Control().W_Periode = ToStd(value); });
}
QString TalbrenoWidget::W_Entite() const {
  return FromStd(Control().W_Entite);
}
void TalbrenoWidget::setW_Entite(const QString& value) {
  Change([&] { Control().W_Entite = ToStd(value); });
}
QString TalbrenoWidget::W_Act() const {
  return FromStd(Control().W_Act);
}
void TalbrenoWidget::setW_Act(const QString& value) {
  Change([&] { Control().W_Act = ToStd(value); });
}
void TalbrenoWidget::setW_Reprise(bool value) {
  Change([&] { Control().W_Reprise = value; });
}
void TalbrenoWidget::setW_SauveReprise(bool value) {
  Change([&] { Control().W_SauveReprise = value; });
}
void TalbrenoWidget::setW_TotalFin(bool value) {
  Change([&] { Control().W_TotalFin = value; });
}
void TalbrenoWidget::setPreview(bool on) {
  if (on == preview_) return;
  preview_ = on;
  emit PreviewChanged(on);
}

void TalbrenoWidget::setW_Rang(int value) {
  Dispatch("W_Rang", [&] { Control().W_Rang = value; });
}

QObjectList TalbrenoWidget::Controls() const {
  return {label_};
}

void TalbrenoWidget::TheClient(std::shared_ptr<Client> client) {
  Dispatch(__func__, [&] { Control().TheClient(std::move(client)); });
}

void TalbrenoWidget::TheDatabase(std::shared_ptr<Database> database) {
  Dispatch(__func__, [&] { Control().TheDatabase(std::move(database)); });
}

// The run's outcome is its error too: the change signals wait until it is reported.
void TalbrenoWidget::Impression(DynamicArray& W_Requete) {
  const Values before = Snapshot();
  run::Outcome outcome;
  const bool ran = Call(__func__, [&] {
    notice_->hide();
    host_->StartRun(Control().W_Reprise);
    const run::Request request = RequestOf(W_Requete);
    if (namesDocuments_) NameDocuments(request);
    outcome = runner_->Print(request, Variables::TheDatabase.shared());
  });
  if (ran) Report(outcome);
  NotifyChanges(before);
}

// The preview is on screen: the file is written by the run made after it, as a print.
void TalbrenoWidget::NameDocuments(run::Request request) {
  request.preview = false;
  platform_->SetFiles(run::DefaultDocumentName(request, ".pdf"),
                      run::DefaultDocumentName(request, ".txt"));
}

run::Request TalbrenoWidget::RequestOf(const DynamicArray& W_Requete) const {
  run::Request request;
  const Ctr_Talbreno& control = runner_->Control();
  request.period = control.W_Periode;
  request.entity = control.W_Entite;
  request.activity = control.W_Act;
  request.funds = FundsOf(W_Requete);
  request.reprint = control.W_Reprise;
  request.preview = preview_;
  request.wait = runWait_;
  return request;
}

void TalbrenoWidget::Report(const run::Outcome& outcome) {
  RunOutcome shown = RunOutcome::Printed;
  switch (outcome.kind) {
    case run::OutcomeKind::kPrinted:
      shown = RunOutcome::Printed;
      break;
    case run::OutcomeKind::kNothingToPrint:
      shown = RunOutcome::NothingToPrint;
      break;
    case run::OutcomeKind::kNoPrinter:
    case run::OutcomeKind::kPreviewed:
    case run::OutcomeKind::kStopped:
      shown = RunOutcome::Cancelled;
      break;
    case run::OutcomeKind::kRefused:
      shown = RunOutcome::Failed;
      errorNumber_ = kErrInvalidArgument;
      errorDescription_ = Worded(*outcome.refusal);
      break;
    case run::OutcomeKind::kFailed:
      shown = RunOutcome::Failed;
      errorNumber_ = outcome.failure->number;
      errorDescription_ = FromStd(outcome.failure->message);
      break;
  }
  // A failed run's document reached paper only when it was delivered (whole); a stopped
  // run's never does.
  const bool printedSomewhere =
      shown == RunOutcome::Printed || (shown == RunOutcome::Failed && outcome.delivered);
  const bool shownCounts = printedSomewhere || outcome.kind == run::OutcomeKind::kPreviewed;
  const QString output =
      printedSomewhere && outcome.printer ? DestinationOf(*platform_, *outcome.printer) : QString();
  if (shown == RunOutcome::Printed && platform_->FileOf(*outcome.printer)) {
    notice_->setText(tr("Statements written to %1").arg(output));
    notice_->show();
  }
  emit RunEnded(shown, shownCounts ? outcome.statements : 0, shownCounts ? outcome.invoices : 0,
                output);
}

void TalbrenoWidget::Traitement_OrgPriseChg(DynamicArray& W_Requete) {
  Dispatch(__func__, [&] { Control().Traitement_OrgPriseChg(W_Requete); });
}

void TalbrenoWidget::Traitement_FacturOrg(DynamicArray& W_RequeteFacturOrg) {
  Dispatch(__func__, [&] { Control().Traitement_FacturOrg(W_RequeteFacturOrg); });
}

void TalbrenoWidget::Requete_ArchiveBordCaisse(DynamicArray& W_Req, short& W_Ind) {
  Dispatch(__func__, [&] {
    Int16 index = W_Ind;
    Control().Requete_ArchiveBordCaisse(W_Req, index);
    W_Ind = index;
  });
}

void TalbrenoWidget::Imprime_Entete_Bordereau_Fact() {
  Dispatch(__func__, [&] { Control().Imprime_Entete_Bordereau_Fact(); });
}

void TalbrenoWidget::Entete_Tableau_Bordereau_Fact() {
  Dispatch(__func__, [&] { Control().Entete_Tableau_Bordereau_Fact(); });
}

void TalbrenoWidget::Imprime_Detail_Bordereau_Fact() {
  Dispatch(__func__, [&] { Control().Imprime_Detail_Bordereau_Fact(); });
}

void TalbrenoWidget::Fin_Tableau_Bordereau() {
  Dispatch(__func__, [&] { Control().Fin_Tableau_Bordereau(); });
}

void TalbrenoWidget::Fin_Page_Bordereau() {
  Dispatch(__func__, [&] { Control().Fin_Page_Bordereau(); });
}

void TalbrenoWidget::Fin_Page() {
  Dispatch(__func__, [&] { Control().Fin_Page(); });
}

// Montant comes back as the control leaves it (its integer part padded to seven digits).
void TalbrenoWidget::Recherche_SommeLettre(QString& Montant) {
  Dispatch(__func__, [&] {
    std::string amount = ToStd(Montant);
    Control().Recherche_SommeLettre(amount);
    Montant = FromStd(amount);
  });
}

void TalbrenoWidget::PickExe(DynamicArray& W_RequeteFacturOrg) {
  Dispatch(__func__, [&] { Control().PickExe(W_RequeteFacturOrg); });
}

}  // namespace talbreno::qt
