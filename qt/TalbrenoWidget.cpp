#include "qt/TalbrenoWidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "control/Variables.h"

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

}  // namespace

TalbrenoWidget::TalbrenoWidget(QWidget* parent)
    : TalbrenoWidget(platform::CupsSpooler(), platform::PrinterSettings{}, parent) {}

TalbrenoWidget::TalbrenoWidget(std::unique_ptr<platform::Spooler> spooler,
                               platform::PrinterSettings settings, QWidget* parent)
    : QWidget(parent),
      platform_(std::make_unique<QtPlatform>(*this, std::move(spooler), std::move(settings))),
      control_(std::make_unique<Ctr_Talbreno>(*platform_)),
      label_(new QLabel(this)) {
  const Label& caption = control_->Controls().Item("Etq_Edition");
  label_->setObjectName(FromStd(caption.Name));
  label_->setText(FromStd(caption.Caption));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label_);
}

// Defined here, where the platform and the control are complete types. The control is
// declared after the platform, so it goes first, before the platform it runs on.
TalbrenoWidget::~TalbrenoWidget() = default;

// The outcome is recorded when the call ends, so that a call refused in the middle of it
// (which records its own refusal) does not stand as the outcome of the whole run.
template <class Step>
void TalbrenoWidget::Dispatch(const char* member, const Step& step) {
  if (callInProgress) {
    errorNumber_ = kErrInvalidArgument;
    errorDescription_ = QString(
                            "%1: a print run is in progress; it must end before another call "
                            "of the control")
                            .arg(member);
    return;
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
  Dispatch(__func__, [&] {
    control_->Impression(W_Requete);
    // The run skips a failing step and goes on; for the host, the first step it skipped is
    // the call's failure, so that a run that did not print all it billed never reads as done.
    if (!Variables::SkippedFailures.empty()) {
      const SkippedFailure& first = Variables::SkippedFailures.front();
      throw Error(first.number, first.message);
    }
  });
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
