/*
 * Builds the example host's form: the control on top, then fields for the period, the entity, the
 * activity and four funds, the reprint and preview check boxes, and the print button. Print gets
 * the database from Database, which opens it on first use, builds the demo there first when
 * allowed, and keeps it in database_ for later runs. Print then copies the fields into the
 * control's properties, hands the database in, and calls Impression with the funds. Any error
 * number the control reports afterwards is shown in a message box.
 */
#include "qt/example/HostForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <stdexcept>

#include "qt/TalbrenoWidget.h"
#include "server/Server.h"

namespace talbreno::qt {

HostForm::HostForm(std::string databasePath, bool makeDemo, platform::PrinterSettings settings,
                   QWidget* parent)
    : QWidget(parent),
      databasePath_(std::move(databasePath)),
      makeDemo_(makeDemo),
      period_(new QLineEdit("200206", this)),
      entity_(new QLineEdit(server::kDemoEntity, this)),
      activity_(new QLineEdit("AM", this)),
      reprint_(new QCheckBox("Réimpression des derniers bordereaux", this)),
      preview_(new QCheckBox("Aperçu avant impression", this)),
      control_(new TalbrenoWidget(platform::CupsSpooler(), std::move(settings), this)),
      print_(new QPushButton("Imprimer", this)) {
  print_->setObjectName("print");
  setWindowTitle("Allocation personnalisée d'autonomie - Facturation");
  control_->setObjectName("Ctr_Talbreno1");

  auto* form = new QFormLayout;
  form->addRow("Période (aaaamm) :", period_);
  form->addRow("Entité :", entity_);
  form->addRow("Activité :", activity_);
  auto* funds = new QHBoxLayout;
  const std::vector<std::string> codes = server::DemoFunds();
  // There are always four fund fields. When the demo names fewer than four codes the rest start
  // empty, and codes past the fourth are not shown.
  for (std::size_t i = 0; i < 4; ++i) {
    funds_[i] =
        new QLineEdit(i < codes.size() ? QString::fromStdString(codes[i]) : QString(), this);
    funds->addWidget(funds_[i]);
  }
  form->addRow("Caisses :", funds);
  form->addRow(QString(), reprint_);
  preview_->setObjectName("preview");
  form->addRow(QString(), preview_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(control_);
  layout->addLayout(form);
  layout->addWidget(print_, 0, Qt::AlignRight);
  connect(print_, &QPushButton::clicked, this, &HostForm::Print);
}

std::shared_ptr<orbalink::Store> HostForm::Database() {
  // A failed open or build throws before database_ is set, so the next Print tries again from the
  // start.
  if (database_) return database_;
  // A server's database (postgresql://...) is opened as it is; the demo is made in a file.
  if (!orbalink::IsServerAddress(databasePath_) && !std::filesystem::exists(databasePath_)) {
    // Print catches this and shows it in a warning box.
    if (!makeDemo_) throw std::runtime_error("there is no database at " + databasePath_);
    // The cursor is restored on both paths, in the catch before the rethrow too, so a failed build
    // does not leave the wait cursor up.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
      server::BuildDemoDatabase(databasePath_, server::DemoOptions{});
    } catch (...) {
      // An empty file left behind would be opened next time as if it were the demo.
      for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::remove(databasePath_ + suffix, ignored);
      }
      QApplication::restoreOverrideCursor();
      throw;
    }
    QApplication::restoreOverrideCursor();
  }
  auto database = orbalink::Open(databasePath_);
  // Programs are registered before the store is kept, so every later run finds them without
  // registering again.
  server::RegisterPrograms(*database);
  database_ = database;
  return database_;
}

// The control releases the database at the end of every run, so it is handed in each time.
void HostForm::Print() {
  std::shared_ptr<orbalink::Store> database;
  try {
    // A database that cannot be opened or built stops here, before any property of the control is
    // set.
    database = Database();
  } catch (const std::exception& error) {
    QMessageBox::warning(this, windowTitle(), QString::fromStdString(error.what()));
    return;
  }
  DynamicArray request;
  // Values 1 to 4 come from the four fields, trimmed; an empty field still takes its position as
  // an empty value.
  for (int i = 0; i < 4; ++i) request.SetValue(i + 1, funds_[i]->text().trimmed().toStdString());

  control_->setProperty("W_Periode", period_->text().trimmed());
  control_->setProperty("W_Entite", entity_->text().trimmed());
  control_->setProperty("W_Act", activity_->text().trimmed());
  control_->setProperty("W_Reprise", reprint_->isChecked());
  control_->setProperty("Preview", preview_->isChecked());
  control_->TheDatabase(database);
  // The button stays disabled until Impression returns, so it cannot start a second run meanwhile.
  print_->setEnabled(false);
  control_->Impression(request);
  print_->setEnabled(true);
  // The control reports a failure through its error number, not by throwing; it is shown as
  // "Erreur n : description".
  if (control_->ErrorNumber() != 0) {
    QMessageBox::warning(
        this, windowTitle(),
        QString("Erreur %1 : %2").arg(control_->ErrorNumber()).arg(control_->ErrorDescription()));
  }
}

}  // namespace talbreno::qt
