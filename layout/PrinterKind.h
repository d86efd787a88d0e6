#pragma once

#include "control/Text.h"
#include "layout/PrintSurface.h"

namespace talbreno {

// A dot-matrix printer is told apart by its name: it keeps its own font and orientation and
// gets ":" columns, "-" rules and 40 lines a page.
inline bool IsDotMatrix(const PrintSurface& printer) {
  return text::InStr(text::UCase(printer.DeviceName()), "MATRIC") != 0;
}

}  // namespace talbreno
