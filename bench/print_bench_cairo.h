#pragma once

#include <filesystem>

namespace talbreno::bench {

// cairo by itself: the text of one statement page set once, then drawn as it is onto every
// page of a PDF, with nothing of the page surface in between. What is left is cairo's own
// work for a page (recording, analysing, writing and compressing it): the least a PDF drawn
// with cairo can cost.
void PrintWithCairoAlone(const std::filesystem::path& file, int pages);

}  // namespace talbreno::bench
