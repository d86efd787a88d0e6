/*
 * Resets the process's shared run state: wholly, only its skipped failures, or at the start of
 * each document.
 */
#include "control/Variables.h"

namespace talbreno::Variables {

void Reset() {
  const bool inProgress = State.RunInProgress;
  // State is assigned in place, so every Variables reference stays bound to it.
  State = RunState{};
  State.RunInProgress = inProgress;
}

void ClearSkippedFailures() {
  SkippedFailures.clear();
  SkippedFailureCount = 0;
}

void StartDocument() {
  StatementsPrinted.clear();
  DocumentIncomplete = false;
  RunStopped = false;
}

}  // namespace talbreno::Variables
