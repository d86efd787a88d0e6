#include "qt/TalbrenoWidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include <filesystem>

#include "control/Variables.h"
#include "qt/PreviewDialog.h"
#include "qt/PreviewDocument.h"
#include "qt/RepeatedChoice.h"
#include "qt/Translations.h"

namespace talbreno::qt {
namespace {

// The run state is per process, so a call that comes in while another is in progress (from
// the host's handlers during the run's event processing, or another widget) would overwrite
// the state the running one is using.
bool callInProgress = false;

// Marks a call in progress for as long as it lives, however the call ends.
class CallInProgress {
 public:
  CallInProgress() { callInProgress = true; }
  ~CallInProgress() { callInProgress = false; }
  CallInProgress(const CallInProgress&) = delete;
  CallInProgress& operator=(const CallInProgress&) = delete;
};

std::string ToStd(const QString& text) {
  return text.toStdString();
}
QString FromStd(const std::string& text) {
  return QString::fromStdString(text);
}

// While it lives, the control previews: its printer draws into document and its run is
// undone.
class PreviewMode {
 public:
  PreviewMode(RunPlatform& platform, WidgetControl& control, PreviewDocument& document)
      : platform_(platform), control_(control) {
    platform_.PreviewInto(&document);
    control_.SetUndone(true);
  }
  ~PreviewMode() {
    platform_.PreviewInto(nullptr);
    control_.SetUndone(false);
  }
  PreviewMode(const PreviewMode&) = delete;
  PreviewMode& operator=(const PreviewMode&) = delete;

 private:
  RunPlatform& platform_;
  WidgetControl& control_;
};

}  // namespace

TalbrenoWidget::TalbrenoWidget(QWidget* parent)
    : TalbrenoWidget(platform::CupsSpooler(), platform::PrinterSettings{}, parent) {}

TalbrenoWidget::TalbrenoWidget(std::unique_ptr<platform::Spooler> spooler,
                               platform::PrinterSettings settings, QWidget* parent)
    : QWidget(parent),
      platform_(std::make_unique<QtPlatform>(*this, std::move(spooler), std::move(settings))),
      runPlatform_(std::make_unique<RunPlatform>(*platform_)),
      control_(std::make_unique<WidgetControl>(*runPlatform_)),
      label_(new QLabel(this)),
      notice_(new QLabel(this)) {
  InstallTranslations();
  const Label& caption = control_->Controls().Item("Etq_Edition");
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

// Defined here, where the platform and the control are complete types. The control is
// declared after the platform, so it goes first, before the platform it runs on.
TalbrenoWidget::~TalbrenoWidget() = default;

// The outcome is recorded when the call ends, so that a call refused in the middle of it
// (which records its own refusal) does not stand as the outcome of the whole run.
template <class Step>
bool TalbrenoWidget::Dispatch(const char* member, const Step& step) {
  if (callInProgress) {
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
  return FromStd(control_->W_Periode);
}
void TalbrenoWidget::setW_Periode(const QString& value) {
  control_->W_Periode = ToStd(value);
}
QString TalbrenoWidget::W_Entite() const {
  return FromStd(control_->W_Entite);
}
void TalbrenoWidget::setW_Entite(const QString& value) {
  control_->W_Entite = ToStd(value);
}
QString TalbrenoWidget::W_Act() const {
  return FromStd(control_->W_Act);
}
void TalbrenoWidget::setW_Act(const QString& value) {
  control_->W_Act = ToStd(value);
}

void TalbrenoWidget::setW_Rang(int value) {
  Dispatch("W_Rang", [&] { control_->W_Rang = value; });
}

QObjectList TalbrenoWidget::Controls() const {
  return {label_};
}

void TalbrenoWidget::TheClient(std::shared_ptr<Client> client) {
  Dispatch(__func__, [&] { control_->TheClient(std::move(client)); });
}

void TalbrenoWidget::TheDatabase(std::shared_ptr<Database> database) {
  Dispatch(__func__, [&] { control_->TheDatabase(std::move(database)); });
}

void TalbrenoWidget::Impression(DynamicArray& W_Requete) {
  const bool ran = Dispatch(__func__, [&] {
    StartRun();
    if (preview_) {
      PreviewThenPrint(W_Requete);
    } else {
      Print(W_Requete);
    }
  });
  if (ran) ReportRun();
}

void TalbrenoWidget::StartRun() {
  runPlatform_->StartRun();
  control_->ClearPrinted();
  cancelledAtPreview_ = false;
  notice_->hide();
}

void TalbrenoWidget::Print(DynamicArray& W_Requete) {
  control_->Impression(W_Requete);
  // The run skips a failing step and goes on; for the host, the first step it skipped is
  // the call's failure, so that a run that did not print all it billed never reads as done.
  if (!Variables::SkippedFailures.empty()) {
    const SkippedFailure& first = Variables::SkippedFailures.front();
    throw Error(first.number, first.message);
  }
}

// The preview is a whole run undone; printing is a second run, on the printer chosen for the
// preview without asking again. What the second run prints may differ from the preview only
// when another run billed some of the same invoices in between: it then prints what is left.
void TalbrenoWidget::PreviewThenPrint(DynamicArray& W_Requete) {
  // Every run releases the database; the run after the preview needs it again.
  const std::shared_ptr<Database> database = Variables::TheDatabase.shared();
  PreviewDocument document;
  {
    const PreviewMode previewing(*runPlatform_, *control_, document);
    Print(W_Requete);
  }
  const std::optional<std::int16_t> printer = runPlatform_->ChosenPrinter();
  const PrintedCounts previewed = control_->Printed();
  if (!printer || previewed.statements == 0) return;
  const PreviewDialog::Summary summary{previewed.statements, previewed.invoices,
                                       control_->W_Reprise};
  if (!PreviewDialog::ChoosesToPrint(document, summary, this)) {
    cancelledAtPreview_ = true;
    return;
  }
  control_->ClearPrinted();
  control_->TheDatabase(database);
  const RepeatedChoice samePrinter(*printer);
  Print(W_Requete);
}

TalbrenoWidget::RunOutcome TalbrenoWidget::Outcome() const {
  if (errorNumber_ != 0) return RunOutcome::Failed;
  if (cancelledAtPreview_ || !runPlatform_->ChosenPrinter()) return RunOutcome::Cancelled;
  if (control_->Printed().statements == 0) return RunOutcome::NothingToPrint;
  return RunOutcome::Printed;
}

QString TalbrenoWidget::Output(RunOutcome outcome) const {
  const std::optional<std::int16_t> printer = runPlatform_->ChosenPrinter();
  if (!printer || (outcome != RunOutcome::Printed && outcome != RunOutcome::Failed)) return {};
  const auto index = static_cast<std::size_t>(*printer);
  if (const auto file = platform_->FileOf(index)) {
    return *file == platform::kStandardOutput ? FromStd(file->string())
                                              : FromStd(std::filesystem::absolute(*file).string());
  }
  return FromStd(platform_->Printers().at(index));
}

void TalbrenoWidget::ReportRun() {
  const RunOutcome outcome = Outcome();
  const QString output = Output(outcome);
  if (outcome == RunOutcome::Printed && platform_->FileOf(*runPlatform_->ChosenPrinter())) {
    notice_->setText(tr("Statements written to %1").arg(output));
    notice_->show();
  }
  const PrintedCounts& printed = control_->Printed();
  emit RunEnded(outcome, printed.statements, printed.invoices, output);
}

void TalbrenoWidget::Traitement_OrgPriseChg(DynamicArray& W_Requete) {
  Dispatch(__func__, [&] { control_->Traitement_OrgPriseChg(W_Requete); });
}

void TalbrenoWidget::Traitement_FacturOrg(DynamicArray& W_RequeteFacturOrg) {
  Dispatch(__func__, [&] { control_->Traitement_FacturOrg(W_RequeteFacturOrg); });
}

void TalbrenoWidget::Requete_ArchiveBordCaisse(DynamicArray& W_Req, short& W_Ind) {
  Dispatch(__func__, [&] {
    Int16 index = W_Ind;
    control_->Requete_ArchiveBordCaisse(W_Req, index);
    W_Ind = index;
  });
}

void TalbrenoWidget::Imprime_Entete_Bordereau_Fact() {
  Dispatch(__func__, [&] { control_->Imprime_Entete_Bordereau_Fact(); });
}

void TalbrenoWidget::Entete_Tableau_Bordereau_Fact() {
  Dispatch(__func__, [&] { control_->Entete_Tableau_Bordereau_Fact(); });
}

void TalbrenoWidget::Imprime_Detail_Bordereau_Fact() {
  Dispatch(__func__, [&] { control_->Imprime_Detail_Bordereau_Fact(); });
}

void TalbrenoWidget::Fin_Tableau_Bordereau() {
  Dispatch(__func__, [&] { control_->Fin_Tableau_Bordereau(); });
}

void TalbrenoWidget::Fin_Page_Bordereau() {
  Dispatch(__func__, [&] { control_->Fin_Page_Bordereau(); });
}

void TalbrenoWidget::Fin_Page() {
  Dispatch(__func__, [&] { control_->Fin_Page(); });
}

// Montant comes back as the control leaves it (its integer part padded to seven digits).
void TalbrenoWidget::Recherche_SommeLettre(QString& Montant) {
  Dispatch(__func__, [&] {
    std::string amount = ToStd(Montant);
    control_->Recherche_SommeLettre(amount);
    Montant = FromStd(amount);
  });
}

void TalbrenoWidget::PickExe(DynamicArray& W_RequeteFacturOrg) {
  Dispatch(__func__, [&] { control_->PickExe(W_RequeteFacturOrg); });
}

}  // namespace talbreno::qt
