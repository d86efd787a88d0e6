#pragma once

#include <cstdint>

#include <Qt>

namespace talbreno::qt {

// The Qt cursor of a mouse-pointer value (1 arrow ... 11 hourglass ... 15 size all). Values
// with no Qt cursor (4 icon, 99 custom) and unknown ones fail with error 5, naming the value.
Qt::CursorShape CursorShape(std::int16_t pointer);

}  // namespace talbreno::qt
