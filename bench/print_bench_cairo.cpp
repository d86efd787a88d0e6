#include "bench/print_bench_cairo.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <vector>

#include "bench/print_bench_page.h"
#include "platform/FontBook.h"
#include "platform/PageSurface.h"

namespace talbreno::bench {
namespace {

constexpr double kLineHeight = 11.33;  // points, Courier New 10

// The glyphs of the text a page printer prints for one page, set in the font's own
// advances: the plain-text page without its "-" rules and with blanks for the ":" column
// separators, both of which the page printer draws as lines (left out here).
std::vector<cairo_glyph_t> PageGlyphs(cairo_t* context) {
  std::vector<cairo_glyph_t> page;
  std::vector<std::string> lines = StatementPageLines(1);
  std::erase_if(lines, [](const std::string& line) {
    return !line.empty() && line.find_first_not_of('-') == std::string::npos;
  });
  for (std::string& line : lines) std::replace(line.begin(), line.end(), ':', ' ');
  for (std::size_t line = 0; line < lines.size(); ++line) {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    cairo_scaled_font_text_to_glyphs(
        cairo_get_scaled_font(context), 11.35, 20 + kLineHeight * static_cast<double>(line),
        lines[line].c_str(), -1, &glyphs, &count, nullptr, nullptr, nullptr);
    page.insert(page.end(), glyphs, glyphs + count);
    cairo_glyph_free(glyphs);
  }
  return page;
}

}  // namespace

void PrintWithCairoAlone(const std::filesystem::path& file, int pages) {
  platform::FontBook fonts;
  cairo_surface_t* pdf = cairo_pdf_surface_create(file.c_str(), platform::PageSurface::kA4Height,
                                                  platform::PageSurface::kA4Width);
  cairo_t* context = cairo_create(pdf);
  cairo_set_font_face(context, fonts.Face("Courier New", false));
  cairo_set_font_size(context, 10);
  const std::vector<cairo_glyph_t> glyphs = PageGlyphs(context);
  for (int page = 0; page < pages; ++page) {
    cairo_show_glyphs(context, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_show_page(context);
  }
  cairo_destroy(context);
  cairo_surface_destroy(pdf);
}

}  // namespace talbreno::bench
