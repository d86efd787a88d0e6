#pragma once

#include "app/Console.h"
#include "app/RunLog.h"
#include "control/Ctr_Talbreno.h"

namespace talbreno::app {

// The control as the command line runs it: every page of a statement starts with its page
// header, and the first page of a statement is page 1, so counting the page headers counts
// the pages and the statements. On a terminal the counts are shown as they grow.
class ProgressControl : public Ctr_Talbreno {
 public:
  ProgressControl(Platform& platform, Console& console, RunLog& log)
      : Ctr_Talbreno(platform), console_(console), log_(log) {}

  void Imprime_Entete_Bordereau_Fact() override;

  // Ends the progress line, when one was shown.
  void EndProgress();

 private:
  void Count();

  Console& console_;
  RunLog& log_;
};

}  // namespace talbreno::app
