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

// Where the département's sign-off block starts on a statement's last page: where the table
// of a page holding its whole line budget (W_MaxLignes) ends. The same height on every last
// page, as the boxes of a pre-printed form are.
float SignOffTop(long lineBudget);

}  // namespace talbreno::page
