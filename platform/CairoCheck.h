#pragma once

#include <cairo.h>

#include <string>

namespace talbreno::platform {

// The one place where a cairo status becomes an Error: fails with a printer error saying
// what was being done and cairo's reason, unless status is success.
void CheckCairo(cairo_status_t status, const std::string& doing);

}  // namespace talbreno::platform
