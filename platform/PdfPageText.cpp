#include "platform/PdfPageText.h"

#include <cmath>

#include "platform/PdfFont.h"
#include "platform/PdfObjects.h"

namespace talbreno::platform {
namespace {

constexpr double kTwipsPerPoint = 20;
// Closer than this (points), a glyph is where the pen already is; a viewer could not show
// the difference, and the page then needs no new text matrix.
constexpr double kSamePlace = 0.0005;

void AppendGlyph(std::string& out, unsigned glyph) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const char hex[4] = {kHex[(glyph >> 12) & 15], kHex[(glyph >> 8) & 15], kHex[(glyph >> 4) & 15],
                       kHex[glyph & 15]};
  out.append(hex, sizeof hex);
}

}  // namespace

PdfPageText::PdfPageText(double height, double margin) : height_(height), margin_(margin) {
  operators_.reserve(16384);
}

// x and y in twips from the printable area's corner, as PDF's points from the sheet's
// bottom-left corner.
void PdfPageText::Point(double x, double y) {
  AppendNumber(operators_, (margin_ + x) / kTwipsPerPoint);
  operators_ += ' ';
  AppendNumber(operators_, height_ - (margin_ + y) / kTwipsPerPoint);
  operators_ += ' ';
}

void PdfPageText::AddRules(std::span<const PageRules> groups) {
  if (groups.empty()) return;
  operators_ += "2 J\n";  // square caps, as the rules meet at the corners of the boxes
  for (const PageRules& rules : groups) {
    AppendNumber(operators_, rules.width / kTwipsPerPoint);
    operators_ += " w\n";
    for (std::size_t i = 0; i + 3 < rules.ends.size(); i += 4) {
      Point(rules.ends[i], rules.ends[i + 1]);
      operators_ += "m ";
      Point(rules.ends[i + 2], rules.ends[i + 3]);
      operators_ += "l\n";
    }
    operators_ += "S\n";
  }
}

void PdfPageText::CloseString() {
  if (inString_) operators_ += ">Tj\n";
  inString_ = false;
}

void PdfPageText::AddMark(const PageText& run, PdfFont& font, const std::string& resource) {
  operators_ += "q 0.75 g\n";
  AddText(run, font, resource);
  operators_ += "Q\n";
}

void PdfPageText::AddText(const PageText& run, PdfFont& font, const std::string& resource) {
  if (run.glyphs.empty()) return;
  const double size = run.size / kTwipsPerPoint;
  operators_ += "BT\n/" + resource + " ";
  AppendNumber(operators_, size);
  operators_ += " Tf\n";
  double penX = NAN, penY = NAN;  // twips
  for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
    const cairo_glyph_t& glyph = run.glyphs[i];
    const auto id = static_cast<unsigned>(glyph.index);
    const double advance = font.Use(id, run.codes[i]);
    const bool inPlace = glyph.y == penY && std::abs(glyph.x - penX) < kSamePlace * kTwipsPerPoint;
    if (!inPlace) {
      CloseString();
      operators_ += "1 0 0 1 ";
      Point(glyph.x, glyph.y);
      operators_ += "Tm<";
      inString_ = true;
    }
    AppendGlyph(operators_, id);
    penX = glyph.x + advance * run.size / 1000;
    penY = glyph.y;
  }
  CloseString();
  operators_ += "ET\n";
}

}  // namespace talbreno::platform
