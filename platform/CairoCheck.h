#pragma once

#include <cairo.h>

#include <initializer_list>
#include <string>

namespace talbreno::platform {

// The one place where a cairo status becomes an Error: unless status is success, fails with a
// printer error saying what could not be done and why, in the locale's language. failed is
// that sentence marked with ToTranslate ("cannot load the font \"{1}\""), values its {1}...;
// it is translated only when it is said.
void CheckCairo(cairo_status_t status, const char* failed,
                std::initializer_list<std::string> values = {});

}  // namespace talbreno::platform
