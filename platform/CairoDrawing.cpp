#include "platform/CairoPtr.h"
#include "platform/PageDevice.h"

namespace talbreno::platform {
namespace {

constexpr double kTwipsPerPoint = 20;
constexpr double kMarkGrey = 0.75;

void DrawRules(cairo_t* context, std::span<const PageRules> groups) {
  for (const PageRules& rules : groups) {
    cairo_set_line_width(context, rules.width);
    for (std::size_t i = 0; i + 3 < rules.ends.size(); i += 4) {
      cairo_move_to(context, rules.ends[i], rules.ends[i + 1]);
      cairo_line_to(context, rules.ends[i + 2], rules.ends[i + 3]);
    }
    cairo_stroke(context);
  }
}

void DrawText(cairo_t* context, std::span<const PageText> runs) {
  // Unhinted, as the canvas measured the text: the advances are the font's own, the same on a
  // PNG preview as in a PDF.
  const CairoPtr<cairo_font_options_t> options(cairo_font_options_create());
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(context, options.get());
  for (const PageText& run : runs) {
    cairo_set_font_face(context, run.face);
    cairo_set_font_size(context, run.size);
    cairo_show_glyphs(context, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
  }
}

}  // namespace

// Black on white, so the order of drawing does not show: one path per line width and one
// glyph run per font make a page a few drawing operations instead of hundreds.
void DrawWithCairo(cairo_t* context, const PageContent& content) {
  cairo_save(context);
  cairo_translate(context, content.margin / kTwipsPerPoint, content.margin / kTwipsPerPoint);
  cairo_scale(context, 1 / kTwipsPerPoint, 1 / kTwipsPerPoint);
  cairo_set_source_rgb(context, kMarkGrey, kMarkGrey, kMarkGrey);
  DrawText(context, content.marks);
  cairo_set_source_rgb(context, 0, 0, 0);
  cairo_set_line_cap(context, CAIRO_LINE_CAP_SQUARE);
  DrawRules(context, content.rules);
  DrawText(context, content.text);
  cairo_restore(context);
}

}  // namespace talbreno::platform
