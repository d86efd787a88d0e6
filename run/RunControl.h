#pragma once

#include "control/PageCountingControl.h"
#include "orbalink/Orbalink.h"
#include "run/Host.h"
#include "run/Outcome.h"
#include "run/Request.h"
#include "run/RunPlatform.h"

namespace talbreno::run {

// The control as every host runs it. It counts the statements, invoices and pages it prints
// into the run's outcome, tells the host at each page, and, while a preview runs, makes the
// selection and the statements (the archive generation, its billing and the layout) inside a
// transaction of the store that is then undone: a preview prints everything the real run
// would and bills nothing. Its printer choice comes before the transaction and its message
// boxes after it, so no dialog keeps the store locked.
//
// Outside a run (a host calling a step itself), it is the plain control.
class RunControl : public PageCountingControl {
 public:
  // platform and host must outlive the control.
  RunControl(RunPlatform& platform, Host& host)
      : PageCountingControl(platform), platform_(platform), host_(host) {}

  // A run of request begins, noted in outcome; undoneIn, when given, is the store a preview
  // undoes its run in. Both must outlive the run. whileArchiving: a first printing prints each
  // statement on this thread while the generation writes the next on another; otherwise, or
  // outside a run (a host calling the steps itself), they come one after the other.
  void StartRun(Outcome& outcome, const Request& request, orbalink::Store* undoneIn,
                bool whileArchiving);
  void EndRun();

  void Traitement_OrgPriseChg(DynamicArray& W_Requete) override;

 protected:
  void PageBegun() override;
  bool PrintsWhileArchiving() const override { return whileArchiving_; }
  // The host hears the statements archived as soon as they are known.
  void ArchivingEnded() override;

 private:
  // What each statement the undone run archived says of itself, read before it goes.
  void SummariseArchived(orbalink::Store& store);

  RunPlatform& platform_;
  Host& host_;
  Outcome* outcome_ = nullptr;
  const Request* request_ = nullptr;
  orbalink::Store* undoneIn_ = nullptr;
  bool whileArchiving_ = false;
};

}  // namespace talbreno::run
