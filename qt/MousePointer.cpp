/*
 * Maps a mouse-pointer value to a Qt cursor shape by a linear search of a fixed table. A value
 * missing from the table throws an invalid-argument error naming the value; both 5 and 15 give the
 * size-all cursor.
 */
#include "qt/MousePointer.h"

#include <string>
#include <utility>

#include "base/Error.h"

namespace talbreno::qt {

Qt::CursorShape CursorShape(std::int16_t pointer) {
  static constexpr std::pair<std::int16_t, Qt::CursorShape> kShapes[] = {
      {1, Qt::ArrowCursor},      {2, Qt::CrossCursor},      {3, Qt::IBeamCursor},
      {5, Qt::SizeAllCursor},    {6, Qt::SizeBDiagCursor},  {7, Qt::SizeVerCursor},
      {8, Qt::SizeFDiagCursor},  {9, Qt::SizeHorCursor},    {10, Qt::UpArrowCursor},
      {11, Qt::WaitCursor},      {12, Qt::ForbiddenCursor}, {13, Qt::BusyCursor},
      {14, Qt::WhatsThisCursor}, {15, Qt::SizeAllCursor},
  };
  for (const auto& [value, shape] : kShapes) {
    if (value == pointer) return shape;
  }
  throw Error(kErrInvalidArgument, "mouse pointer " + std::to_string(pointer) +
                                       " has no cursor here (0 to 3 and 5 to 15 have one)");
}

}  // namespace talbreno::qt
