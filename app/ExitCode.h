#pragma once

#include <stdexcept>

namespace talbreno::app {

// What a run of the command line ends with; --help and the README list them.
enum class ExitCode : int {
  kDone = 0,            // printed, or the command did what it was asked
  kNothingPrinted = 1,  // nothing to print, or no printer chosen
  kDiffers = 1,         // verify: the document is not byte for byte one the archive delivered
  kBadInput = 2,        // the command line or the data given is wrong; nothing was written
  kFailure = 3,         // the database, a printer or the system failed
};

// Input the command cannot take, found before anything is written. Its message names the
// input and says what was expected.
class BadInput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace talbreno::app
