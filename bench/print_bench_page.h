#pragma once

#include <string>
#include <vector>

#include "layout/PrintSurface.h"

namespace talbreno::bench {

// One statement page of the usual shape, drawn the way the layout draws it: a 14-line
// header with bold titles and "Page : n" at column 121, a table of 13 columns framed by
// rules (":" and "-" on a dot-matrix printer), 25 detail rows of 131 columns, a bold total
// row and the administrative block under a 29 cm rule. The ReportLab peer
// (print_bench_reportlab.py) draws the same page.
void DrawStatementPage(PrintSurface& surface, int page, bool dotMatrix);

// Formats the figures of pages 1 to pages once, before the timing: making the figures is the
// benchmark making its data, not drawing, and cairo alone is timed without it.
void PrepareStatementPages(int pages);

// The lines of the same page as plain text, for the floor of the benchmark.
std::vector<std::string> StatementPageLines(int page);

}  // namespace talbreno::bench
