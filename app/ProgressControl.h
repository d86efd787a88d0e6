#pragma once

#include "app/Console.h"
#include "app/RunLog.h"
#include "control/PageCountingControl.h"

namespace talbreno::app {

// The control as the command line runs it: it counts the pages and statements it prints, and
// on a terminal shows the counts as they grow.
class ProgressControl : public PageCountingControl {
 public:
  ProgressControl(Platform& platform, Console& console, RunLog& log)
      : PageCountingControl(platform), console_(console), log_(log) {}

  // Ends the progress line, when one was shown.
  void EndProgress();

 protected:
  void PageBegun() override;

 private:
  Console& console_;
  RunLog& log_;
};

}  // namespace talbreno::app
