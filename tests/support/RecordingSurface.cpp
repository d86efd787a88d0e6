/*
 * Records each call on the surface together with the cursor and font as they stood before it. It
 * also renders printed text into pages of rows of one-character cells at a fixed pitch. Setters
 * record first and then update, so each call shows the earlier state. EndDoc and KillDoc make the
 * next printed text open a new page, unless the last page is still empty.
 */
#include "tests/support/RecordingSurface.h"

#include <cmath>

namespace talbreno::testing {

SurfaceCall& RecordingSurface::Record(const std::string& operation, std::string text) {
  // The call's end is Stay and its line end is 0 until Print or Line fills them in.
  calls_.push_back(SurfaceCall{operation, std::move(text), LineEnd::Stay, x_, y_, 0, 0, fontName_,
                               fontSize_, bold_});
  return calls_.back();
}

void RecordingSurface::SetOrientation(std::int16_t orientation) {
  Record("Orientation", std::to_string(orientation));
  orientation_ = orientation;
}

void RecordingSurface::SetFontName(const std::string& name) {
  Record("FontName", name);
  fontName_ = name;
}

void RecordingSurface::SetFontSize(float points) {
  Record("FontSize", std::to_string(points));
  fontSize_ = points;
}

void RecordingSurface::SetFontBold(bool bold) {
  Record("FontBold", bold ? "true" : "false");
  bold_ = bold;
}

void RecordingSurface::SetCurrentX(float x) {
  Record("CurrentX", std::to_string(x));
  x_ = x;
}

void RecordingSurface::SetCurrentY(float y) {
  Record("CurrentY", std::to_string(y));
  y_ = y;
}

void RecordingSurface::SetDrawWidth(std::int16_t dots) {
  Record("DrawWidth", std::to_string(dots));
  drawWidth_ = dots;
}

void RecordingSurface::Line(float x1, float y1, float x2, float y2) {
  SurfaceCall& call = Record("Line");
  // For a Line, the segment's ends replace the recorded cursor, and the cursor is then left at the
  // segment's end.
  call.x = x1;
  call.y = y1;
  call.x2 = x2;
  call.y2 = y2;
  x_ = x2;
  y_ = y2;
}

void RecordingSurface::Print(const std::string& text, LineEnd end) {
  Record("Print", text).end = end;
  PutText(text);
  // Only End returns to column 0 and moves down one row; with Stay, x stays just past the text.
  if (end == LineEnd::End) {
    x_ = 0;
    y_ += kLineHeight;
  }
}

void RecordingSurface::PutText(const std::string& text) {
  StartPageOfNewDocument();
  auto& page = pages_.back();
  // Rounded to the nearest cell: y 480 is row 2, and x 1200 is column 10.
  const auto row = static_cast<std::size_t>(std::lround(y_ / kLineHeight));
  auto column = static_cast<std::size_t>(std::lround(x_ / kCharWidth));
  if (page.size() <= row) page.resize(row + 1);
  auto& cells = page[row];
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    // UTF-8 continuation bytes (10xxxxxx) stay with their lead byte, so "é" fills one cell and
    // moves x by one character width.
    while (i + length < text.size() &&
           (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
      ++length;
    // Gaps before the column are filled with blanks, and text printed over an existing cell
    // replaces it.
    if (cells.size() <= column) cells.resize(column + 1, " ");
    cells[column++] = text.substr(i, length);
    i += length;
    x_ += kCharWidth;
  }
}

void RecordingSurface::NewPage() {
  Record("NewPage");
  // Unlike a new document, NewPage always adds a page, even after an empty one.
  pages_.emplace_back();
  x_ = 0;
  y_ = 0;
}

// The job is over: whatever comes next is a new document, on a fresh page at (0, 0).
void RecordingSurface::EndDoc() {
  Record("EndDoc");
  x_ = 0;
  y_ = 0;
  newDocument_ = true;
}

void RecordingSurface::KillDoc() {
  Record("KillDoc");
  x_ = 0;
  y_ = 0;
  newDocument_ = true;
}

void RecordingSurface::StartPageOfNewDocument() {
  if (!newDocument_) return;
  newDocument_ = false;
  // pages_ starts with one page, so back() is always valid; an empty last page is reused instead
  // of a second being added.
  if (!pages_.back().empty()) pages_.emplace_back();
}

std::vector<SurfaceCall> RecordingSurface::CallsOf(const std::string& operation) const {
  std::vector<SurfaceCall> found;
  for (const SurfaceCall& call : calls_) {
    if (call.operation == operation) found.push_back(call);
  }
  return found;
}

std::vector<std::string> RecordingSurface::PageText(std::size_t page) const {
  std::vector<std::string> lines;
  // A page out of range gives no lines.
  if (page >= pages_.size()) return lines;
  for (const auto& cells : pages_[page]) {
    std::string line;
    for (const std::string& cell : cells) line += cell;
    // On an all-blank line, find_last_not_of returns npos and npos + 1 wraps to 0, which leaves
    // "".
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace talbreno::testing
