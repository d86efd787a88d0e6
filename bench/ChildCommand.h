#pragma once

#include <string>
#include <vector>

// Runs a command as a child process and measures it as the one waiting for it sees it.
namespace bench {

struct CommandCost {
  double wallSeconds = 0;  // from the fork to the end of the wait: what a user waits for
  double cpuSeconds = 0;   // the child's user and system time
  long peakKiB = 0;        // the child's peak resident memory
  int exitCode = -1;       // -1 when it did not exit normally
  std::string out;         // its standard output
  std::string err;         // its error stream
};

// Runs arguments (the program first, looked up in PATH) with the standard input empty, and
// waits for it; the costs come from wait4's resource usage, so they are the child's alone.
CommandCost RunCommand(const std::vector<std::string>& arguments);

}  // namespace bench
