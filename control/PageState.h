#pragma once

#include "data/DynamicArray.h"

// The parts of the run state the layout routines print from, each checked before use: the
// statement's archive record, the column rules the table header left, the page's line count.
namespace talbreno::page {

// The archive record of the statement being printed. With none loaded the routine fails as
// any use of an unset object does, instead of reading through a null reference.
DynamicArray& ArchiveRecord();

// The column positions left by the table header; fails the same way when no header ran.
DynamicArray& Columns();

// The Y, in twips, of a position centimetres below the top of the page, pushed down by
// 0.39 cm for each line already counted on the page (W_NbLignes). Computed in double and
// kept in single precision, as the printer takes it.
float TableY(double centimetres);

}  // namespace talbreno::page
