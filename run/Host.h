#pragma once

#include <cstdint>
#include <string>

#include "layout/PrintSurface.h"
#include "run/Outcome.h"

namespace talbreno::run {

// What a run asks of the host that shows it, beyond the control's platform. Every answer has
// a default but Destination.
class Host {
 public:
  virtual ~Host() = default;

  // Where printer sends its statements, as the host says it: a file's path, or the printer's
  // name.
  virtual std::string Destination(std::int16_t printer) const = 0;
  // Another run of login holds its lock: the run waits for it, up to the request's wait.
  // Called once, before the wait.
  virtual void WaitingForAnotherRun(const std::string& login) { (void)login; }
  // A page was begun; soFar counts it.
  virtual void Progress(const Outcome& soFar) { (void)soFar; }
  // A preview draws on the surface this gives for the printer chosen; nullptr: on the printer
  // itself (a file printer's file, for instance). The surface must last until the preview's
  // outcome is returned.
  virtual PrintSurface* PreviewSurface(std::int16_t printer) {
    (void)printer;
    return nullptr;
  }
  // Whether the user asked the run to stop. Asked before the billing and between statements;
  // the run stops there and drops its document.
  virtual bool StopRequested() { return false; }
  // After a preview that printed statements: whether the run is then made for real, on the
  // printer the preview was made for, without asking again.
  virtual bool PrintsAfterPreview(const Outcome& previewed) {
    (void)previewed;
    return false;
  }
};

}  // namespace talbreno::run
