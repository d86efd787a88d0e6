#pragma once

#include "server/ArchiveRecord.h"

// The département's texts are printed where the closing's layout puts them, at fixed columns;
// one too long would run past the page's 132 columns, wrapped or lost on a dot-matrix printer
// and off the rule on a page printer. The run refuses such a text before it bills anything.
namespace server {

// Fails with a RunFailure naming the first text that would end past column 132: where it is
// kept (TABLES DEPARTEMENT, its attribute and value), its length and the column it would end in.
void RefuseTextsPastThePage(const StatementTexts& texts);

}  // namespace server
