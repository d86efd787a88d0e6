#include "platform/PageCanvas.h"

#include "base/Translation.h"
#include "platform/CairoCheck.h"
#include "platform/CairoPtr.h"

namespace talbreno::platform {
namespace {

constexpr double kTwipsPerPoint = 20;

}  // namespace

PageCanvas::PageCanvas(std::string deviceName, std::unique_ptr<PageDevice> device)
    : deviceName_(std::move(deviceName)), device_(std::move(device)) {}

PageCanvas::~PageCanvas() {
  if (inDocument_) device_->Abandon();
}

void PageCanvas::BeginPage(double width, double height, double margin) {
  device_->BeginPage(width, height);
  inDocument_ = true;
  onPage_ = true;
  cairo_t* context = device_->Context();
  cairo_translate(context, margin / kTwipsPerPoint, margin / kTwipsPerPoint);
  cairo_scale(context, 1 / kTwipsPerPoint, 1 / kTwipsPerPoint);
  cairo_set_source_rgb(context, 0, 0, 0);
  cairo_set_line_cap(context, CAIRO_LINE_CAP_SQUARE);
}

void PageCanvas::SelectFont(const std::string& name, double size, bool bold) {
  cairo_t* context = device_->Context();
  cairo_set_font_face(context, fonts_.Face(name, bold));
  cairo_set_font_size(context, size);
  // Unhinted metrics: the line height and the advances are the font's own, the same on a
  // PNG preview as in the PDF.
  const CairoPtr<cairo_font_options_t> options(cairo_font_options_create());
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(context, options.get());
  cairo_font_extents_t extents;
  cairo_font_extents(context, &extents);
  CheckCairo(cairo_status(context), ToTranslate("cannot select the font \"{1}\""), {name});
  auto& glyphs = glyphMaps_[{cairo_get_font_face(context), size}];
  if (!glyphs) glyphs = std::make_unique<GlyphMap>(cairo_get_scaled_font(context), name);
  glyphs_ = glyphs.get();
  ascent_ = extents.ascent;
  size_ = size;
}

// Blanks at either end of a text draw nothing, so their glyphs are left out of the page (the
// layout indents with long runs of blanks); each text then starts exactly at its cursor.
// Text made of blanks only just moves the cursor.
double PageCanvas::ShowText(const std::u32string& codes, double x, double y) {
  const std::size_t first = codes.find_first_not_of(U' ');
  if (first == std::u32string::npos) {
    return x + glyphs_->Of(U' ').advance * static_cast<double>(codes.size());
  }
  const std::size_t stop = codes.find_last_not_of(U' ') + 1;
  std::vector<cairo_glyph_t>& run = RunFor(cairo_get_font_face(device_->Context()), size_);
  const double baseline = y + ascent_;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const GlyphMap::Glyph& glyph = glyphs_->Of(codes[i]);
    if (i >= first && i < stop) run.push_back({glyph.index, x, baseline});
    x += glyph.advance;
  }
  return x;
}

// The run of the face and size, continued while the font stays the same. The runs of
// earlier pages are reused, their glyph arrays already grown to a page's.
std::vector<cairo_glyph_t>& PageCanvas::RunFor(cairo_font_face_t* face, double size) {
  if (runs_ == 0 || text_[runs_ - 1].face != face || text_[runs_ - 1].size != size) {
    if (runs_ == text_.size()) text_.emplace_back();
    text_[runs_].face = face;
    text_[runs_].size = size;
    text_[runs_].glyphs.clear();
    ++runs_;
  }
  return text_[runs_ - 1].glyphs;
}

void PageCanvas::AddRule(double width, double x1, double y1, double x2, double y2) {
  if (rules_.empty() || rules_.back().width != width) rules_.push_back({width, {}});
  rules_.back().ends.insert(rules_.back().ends.end(), {x1, y1, x2, y2});
}

void PageCanvas::DrawRules(cairo_t* context) const {
  for (const Rules& rules : rules_) {
    cairo_set_line_width(context, rules.width);
    for (std::size_t i = 0; i + 3 < rules.ends.size(); i += 4) {
      cairo_move_to(context, rules.ends[i], rules.ends[i + 1]);
      cairo_line_to(context, rules.ends[i + 2], rules.ends[i + 3]);
    }
    cairo_stroke(context);
  }
}

void PageCanvas::DrawText(cairo_t* context) const {
  for (std::size_t r = 0; r < runs_; ++r) {
    const TextRun& run = text_[r];
    cairo_set_font_face(context, run.face);
    cairo_set_font_size(context, run.size);
    cairo_show_glyphs(context, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
  }
}

void PageCanvas::FinishPage() {
  cairo_t* context = device_->Context();
  DrawRules(context);
  DrawText(context);
  rules_.clear();
  runs_ = 0;
  onPage_ = false;
  CheckCairo(cairo_status(context), ToTranslate("cannot draw a page on {1}"), {deviceName_});
  device_->EndPage();
}

void PageCanvas::Drop() noexcept {
  if (!inDocument_) return;
  inDocument_ = false;
  onPage_ = false;
  rules_.clear();
  runs_ = 0;
  device_->Abandon();
}

void PageCanvas::Finish() {
  if (!inDocument_) return;  // nothing printed: no document, no job
  if (onPage_) FinishPage();
  inDocument_ = false;
  device_->Finish();
}

}  // namespace talbreno::platform
