#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/Commands.h"
#include "tests/faults/FaultVfs.h"

// The talbreno command line with SQLite's file layer under the fault shim: built for the tests
// only, and the only program that reads TALBRENO_TEST_FAULT. The talbreno program itself knows
// nothing of it. When TALBRENO_TEST_WRITES names a file, the operations the shim counted are
// written there, one a line, as the command ends.
int main(int argc, char** argv) {
  const char* plan = std::getenv("TALBRENO_TEST_FAULT");
  try {
    talbreno::testing::InstallFaultVfs(talbreno::testing::ParseFaultPlan(plan ? plan : "count"));
  } catch (const std::invalid_argument& bad) {
    std::cerr << "faulty talbreno: " << bad.what() << "\n";
    return 2;
  }
  talbreno::app::Console console = talbreno::app::Console::Standard();
  const int code = talbreno::app::Main(argc, argv, console);
  if (const char* writes = std::getenv("TALBRENO_TEST_WRITES")) {
    std::ofstream out(writes);
    for (long n = 1; n <= talbreno::testing::WritesSoFar(); ++n) {
      out << talbreno::testing::WriteKind(n) << "\n";
    }
  }
  return code;
}
