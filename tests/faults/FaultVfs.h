#pragma once

#include <string>

// A shim over SQLite's own file layer for the fault tests: it counts every write, sync and
// truncation SQLite makes to any file of any store (the database, its log, a journal) and can
// make one of them fail, or end the process, as a failing disk or a power cut would. It fails
// the real operations where SQLite meets them, so what the tests see is what SQLite does with a
// real storage failure, not what a fake store would do.
namespace talbreno::testing {

enum class FaultMode {
  kCount,        // only count
  kFailOnce,     // the at-th operation fails, the later ones work (a passing fault)
  kFailFromOn,   // the at-th and every later one fail (a disk that filled up or went away)
  kKill,         // the process is killed (SIGKILL) just before the at-th operation
  kSignal,       // the process sends itself signal just before the at-th operation, goes on
  kSignalTwice,  // the same twice in a row, as an impatient user presses Ctrl-C twice
};

struct FaultPlan {
  FaultMode mode = FaultMode::kCount;
  long at = 0;     // counted from 1
  int signal = 0;  // for kSignal and kSignalTwice
};

// Makes the shim SQLite's default file layer, so that every connection opened from now on in
// this process goes through it. Installing again replaces the plan and restarts the count.
void InstallFaultVfs(const FaultPlan& plan);

// Writes, syncs and truncations met so far, failed ones included.
long WritesSoFar();

// What the at-th counted operation was: "write", "sync" or "truncate", and of which file
// ("database", "log", "journal"), e.g. "sync of the log"; "" when there was none.
std::string WriteKind(long at);

// The plan the faulty command line reads from its environment: TALBRENO_TEST_FAULT holding
// "count", "fail:N", "fail-from:N", "kill:N", "interrupt:N" (SIGINT), "terminate:N" (SIGTERM)
// or "interrupt-twice:N". Any other text fails with std::invalid_argument.
FaultPlan ParseFaultPlan(const std::string& text);

}  // namespace talbreno::testing
