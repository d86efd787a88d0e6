#pragma once

#include "data/DynamicArray.h"

// The table's column positions live in a DynamicArray (W_Colonnes), one attribute per column,
// and the database library keeps attributes as text. These two keep the numbers exact on the
// way in and out.
namespace talbreno::layout {

// Stores x (twips) as attribute column, in the shortest text that reads back to the same double.
void SetColumnX(DynamicArray& columns, long column, double x);

// Reads attribute column back as a single-precision position. A column the table header never
// filled reads as empty and gives 0, the left edge; text that is not a number fails with a
// type mismatch naming it.
float ColumnX(const DynamicArray& columns, long column);

}  // namespace talbreno::layout
