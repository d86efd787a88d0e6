#pragma once

#include <filesystem>
#include <string>
#include <vector>

// What a PDF's pages show, read back from the file the way a reader sees it: the words'
// boxes as pdftotext places them and the rules as a rendered image shows them, in points
// from the sheet's top-left corner. The layout's own arithmetic is not trusted here.
namespace talbreno::testing {

struct WordBox {
  double xMin, yMin, xMax, yMax;
  std::string text;
};

// A drawn rule: a long run of dark pixels in one row (horizontal) or one column (vertical).
struct Rule {
  bool horizontal;
  double at;    // the row's or column's centre
  double from;  // where the run starts and ends along it
  double to;
};

struct PageView {
  std::vector<WordBox> words;
  std::vector<Rule> rules;
};

// Every page of pdf; the page images are rendered into folder.
std::vector<PageView> ReadPages(const std::filesystem::path& pdf,
                                const std::filesystem::path& folder);

// Whether rule passes through the word's box, ignoring a sliver at the box's edges, where
// the font's box holds no ink (the room above capitals, below the lowest descender).
bool Crosses(const Rule& rule, const WordBox& word);

}  // namespace talbreno::testing
