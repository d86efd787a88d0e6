#pragma once

#include <memory>

#include "control/Platform.h"
#include "data/Database.h"
#include "run/Host.h"
#include "run/Outcome.h"
#include "run/Request.h"
#include "run/RunControl.h"
#include "run/RunPlatform.h"

namespace talbreno::run {

// The print run with every rule of it, whichever host asks: the request checked, the login's
// lock taken, the control's Impression run (or previewed, then perhaps printed), and one
// outcome returned. A host only words and shows the outcome.
//
// The runner owns the control the host exposes (its members, its steps), standing on the
// host's platform watched.
class Runner {
 public:
  // platform and host must outlive the runner.
  Runner(Platform& platform, Host& host);

  RunControl& Control() { return control_; }
  const RunControl& Control() const { return control_; }
  RunPlatform& WatchedPlatform() { return platform_; }

  // Runs request on database, which must be a store of this system or a wrapper of one (its
  // lock keeps two runs of one login apart, its transactions undo a preview). Never throws:
  // whatever happens is in the outcome. The control's members are set from the request.
  Outcome Print(const Request& request, std::shared_ptr<Database> database);

 private:
  // One Impression, previewed or not; its outcome.
  Outcome RunOnce(const Request& request, const std::shared_ptr<Database>& database,
                  orbalink::Store& store, bool previewing);

  Host& host_;
  RunPlatform platform_;
  RunControl control_;
};

// The store a database is, or wraps; nullptr when it is none.
orbalink::Store* StoreOf(Database& database);

}  // namespace talbreno::run
