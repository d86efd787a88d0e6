#pragma once

#include <span>
#include <string>

#include "platform/PageDevice.h"

namespace talbreno::platform {

class PdfFont;

// The content stream of one page: rules as stroked segments, text as glyph ids shown with
// Tj, a new text matrix only where a glyph is not where the one before it left the pen. All
// in black, the initial colour, so the page sets no colour at all. Positions are written in
// points with three decimals, from twips measured from the printable area's corner.
class PdfPageText {
 public:
  // height in points; margin in twips.
  PdfPageText(double height, double margin);

  void AddRules(std::span<const PageRules> groups);
  // Shows run in font, named resource in the page's resources; records the glyphs used.
  void AddText(const PageText& run, PdfFont& font, const std::string& resource);
  // Shows run in light grey, as a provisional page's mark.
  void AddMark(const PageText& run, PdfFont& font, const std::string& resource);
  const std::string& Operators() const { return operators_; }

 private:
  void Point(double x, double y);
  void CloseString();

  double height_;
  double margin_;
  std::string operators_;
  bool inString_ = false;
};

}  // namespace talbreno::platform
