#include "platform/CairoCheck.h"

#include "platform/PrinterError.h"

namespace talbreno::platform {

void CheckCairo(cairo_status_t status, const std::string& doing) {
  if (status == CAIRO_STATUS_SUCCESS) return;
  throw PrinterError("cannot " + doing + ": " + cairo_status_to_string(status));
}

}  // namespace talbreno::platform
