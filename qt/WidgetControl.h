#pragma once

#include "control/PageCountingControl.h"
#include "qt/RunPlatform.h"

namespace talbreno::qt {

// What a run printed, as the widget reports it to its host.
struct PrintedCounts {
  int statements = 0;
  int invoices = 0;
  int pages = 0;
};

// The control as the widget runs it. It counts the statements, invoices and pages it prints,
// and, while undone, runs the selection and the statements (the archive generation, its
// billing and the layout) inside a transaction of the embedded database that is then undone:
// a preview prints everything the real run would and bills nothing. The message boxes of an
// undone run are held until the transaction has ended.
class WidgetControl : public PageCountingControl {
 public:
  // platform must outlive the control.
  explicit WidgetControl(RunPlatform& platform)
      : PageCountingControl(platform), platform_(platform) {}

  const PrintedCounts& Printed() const { return printed_; }
  void ClearPrinted() { printed_ = {}; }
  void SetUndone(bool undone) { undone_ = undone; }

  // Undone, it fails with error 5 when the database handed in is not the embedded one, whose
  // transaction alone can undo the run.
  void Traitement_OrgPriseChg(DynamicArray& W_Requete) override;

 protected:
  void PageBegun() override;

 private:
  RunPlatform& platform_;
  PrintedCounts printed_;
  bool undone_ = false;
};

}  // namespace talbreno::qt
