#pragma once

#include <memory>
#include <string>

#include <QWidget>

#include "orbalink/Orbalink.h"
#include "platform/PrinterCollection.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace talbreno::qt {

class TalbrenoWidget;

// A host application's form: the run's period, entity, activity and funds, the control, and
// a button that prints the statements of the database at databasePath. The fields start on
// the demo database's last period, entity, first activity and four funds.
//
// A database that does not exist yet is made as the demo database when makeDemo is set;
// otherwise the print button says there is none (opening would make an empty one).
class HostForm : public QWidget {
  Q_OBJECT

 public:
  // The control prints on the CUPS queues and the file printers of settings.
  HostForm(std::string databasePath, bool makeDemo, platform::PrinterSettings settings = {},
           QWidget* parent = nullptr);

  void Print();

 private:
  // Opens the database once, with the archive generation registered, and keeps it for the
  // next runs.
  std::shared_ptr<orbalink::Store> Database();

  std::string databasePath_;
  bool makeDemo_;
  std::shared_ptr<orbalink::Store> database_;
  QLineEdit* period_;
  QLineEdit* entity_;
  QLineEdit* activity_;
  QLineEdit* funds_[4];
  QCheckBox* reprint_;
  QCheckBox* preview_;
  TalbrenoWidget* control_;
  QPushButton* print_;
};

}  // namespace talbreno::qt
