#pragma once

#include <memory>

#include <QObjectList>
#include <QString>
#include <QWidget>

#include "control/Ctr_Talbreno.h"
#include "platform/PrinterCollection.h"
#include "platform/Spooler.h"
#include "qt/MetaTypes.h"
#include "qt/QtPlatform.h"

class QLabel;

namespace talbreno::qt {

// The control as a widget on a host's form. It owns a Ctr_Talbreno and the Qt platform it
// runs on, and shows the label Etq_Edition.
//
// Everything a host needs is reachable by name through the meta-object system: the public
// members as properties, the public methods as invokable methods with the control's argument
// types (object arguments and by-reference arguments as references). It declares no signals:
// the control raises no events.
//
// Called through the widget, a method never throws: its failure is left in ErrorNumber and
// ErrorDescription (0 and "" when the last call succeeded), as a call by name reports it.
// Control() gives the control itself, whose methods throw talbreno::Error.
class TalbrenoWidget : public QWidget {
  Q_OBJECT
  Q_CLASSINFO("Library", "Talbreno")
  Q_CLASSINFO("Class", "Ctr_Talbreno")
  Q_CLASSINFO("DefaultInterface", "_Ctr_Talbreno")
  Q_CLASSINFO("EventInterface", "__Ctr_Talbreno")
  Q_PROPERTY(QString W_Periode READ W_Periode WRITE setW_Periode)
  Q_PROPERTY(QString W_Entite READ W_Entite WRITE setW_Entite)
  Q_PROPERTY(QString W_Act READ W_Act WRITE setW_Act)
  Q_PROPERTY(bool W_Reprise READ W_Reprise WRITE setW_Reprise)
  Q_PROPERTY(bool W_SauveReprise READ W_SauveReprise WRITE setW_SauveReprise)
  Q_PROPERTY(bool W_TotalFin READ W_TotalFin WRITE setW_TotalFin)
  Q_PROPERTY(int W_Rang READ W_Rang WRITE setW_Rang)
  Q_PROPERTY(QObjectList Controls READ Controls)
  Q_PROPERTY(uint ErrorNumber READ ErrorNumber)
  Q_PROPERTY(QString ErrorDescription READ ErrorDescription)

 public:
  // Prints on the CUPS queues and the file printers of the default settings.
  explicit TalbrenoWidget(QWidget* parent = nullptr);
  TalbrenoWidget(std::unique_ptr<platform::Spooler> spooler, platform::PrinterSettings settings,
                 QWidget* parent = nullptr);
  ~TalbrenoWidget() override;

  Ctr_Talbreno& Control() { return *control_; }
  QtPlatform& Platform() { return *platform_; }

  QString W_Periode() const;
  void setW_Periode(const QString& value);
  QString W_Entite() const;
  void setW_Entite(const QString& value);
  QString W_Act() const;
  void setW_Act(const QString& value);
  bool W_Reprise() const { return control_->W_Reprise; }
  void setW_Reprise(bool value) { control_->W_Reprise = value; }
  bool W_SauveReprise() const { return control_->W_SauveReprise; }
  void setW_SauveReprise(bool value) { control_->W_SauveReprise = value; }
  bool W_TotalFin() const { return control_->W_TotalFin; }
  void setW_TotalFin(bool value) { control_->W_TotalFin = value; }
  int W_Rang() const { return control_->W_Rang; }
  // A value outside -32768..32767 is refused (ErrorNumber 6) and W_Rang keeps its value.
  void setW_Rang(int value);
  // The child controls: the label Etq_Edition.
  QObjectList Controls() const;

  // The error's number whole: the database's numbers (0x8004000B ...) are above 2^31.
  uint ErrorNumber() const { return errorNumber_; }
  QString ErrorDescription() const { return errorDescription_; }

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

 private:
  // Runs one call of the control, keeping its failure for ErrorNumber/ErrorDescription.
  template <class Step>
  void Dispatch(const char* member, const Step& step);

  std::unique_ptr<QtPlatform> platform_;
  std::unique_ptr<Ctr_Talbreno> control_;
  QLabel* label_;
  uint errorNumber_ = 0;
  QString errorDescription_;
};

}  // namespace talbreno::qt
