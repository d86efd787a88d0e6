#pragma once

#include <memory>
#include <string>

#include <QWidget>

#include "orbalink/Orbalink.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace talbreno::qt {

class TalbrenoWidget;

// A host application's form: the run's period, entity, activity and funds, the control, and
// a button that prints the statements of the database at databasePath.
class HostForm : public QWidget {
  Q_OBJECT

 public:
  explicit HostForm(std::string databasePath, QWidget* parent = nullptr);

 private:
  void Print();
  // Opens the database once and keeps it for the next runs.
  std::shared_ptr<orbalink::Store> Database();

  std::string databasePath_;
  std::shared_ptr<orbalink::Store> database_;
  QLineEdit* period_;
  QLineEdit* entity_;
  QLineEdit* activity_;
  QLineEdit* funds_[4];
  QCheckBox* reprint_;
  TalbrenoWidget* control_;
  QPushButton* print_;
};

}  // namespace talbreno::qt
