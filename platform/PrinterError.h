#pragma once

#include <cstdint>
#include <string>

#include "base/Error.h"

namespace talbreno::platform {

// Number of every failure of a printer, its driver or its spooler ("Printer error").
inline constexpr std::uint32_t kErrPrinter = 482;

// A printer failure with its message, for the backends that have no status of their own.
inline Error PrinterError(const std::string& message) {
  return Error(kErrPrinter, message);
}

}  // namespace talbreno::platform
