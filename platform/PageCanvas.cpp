#include "platform/PageCanvas.h"

#include "platform/CairoCheck.h"
#include "platform/CairoPtr.h"

namespace talbreno::platform {
namespace {

// The font at size (twips), measured unhinted: the line height and the advances are the
// font's own, the same on a PNG preview as in the PDF.
CairoPtr<cairo_scaled_font_t> ScaledFont(cairo_font_face_t* face, double size) {
  cairo_matrix_t fontMatrix;
  cairo_matrix_init_scale(&fontMatrix, size, size);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  const CairoPtr<cairo_font_options_t> options(cairo_font_options_create());
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  return CairoPtr<cairo_scaled_font_t>(
      cairo_scaled_font_create(face, &fontMatrix, &identity, options.get()));
}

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
  margin_ = margin;
}

void PageCanvas::SelectFont(const std::string& name, double size, bool bold) {
  face_ = fonts_.Face(name, bold);
  file_ = &fonts_.File(name, bold);
  Font& font = glyphMaps_[{face_, size}];
  if (!font.glyphs) {
    const CairoPtr<cairo_scaled_font_t> scaled = ScaledFont(face_, size);
    CheckCairo(cairo_scaled_font_status(scaled.get()), "select the font \"" + name + "\"");
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(scaled.get(), &extents);
    font.glyphs = std::make_unique<GlyphMap>(scaled.get(), name);
    font.ascent = extents.ascent;
  }
  glyphs_ = font.glyphs.get();
  ascent_ = font.ascent;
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
  PageText& run = RunFor(face_, size_);
  const double baseline = y + ascent_;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const GlyphMap::Glyph& glyph = glyphs_->Of(codes[i]);
    if (i >= first && i < stop) {
      run.glyphs.push_back({glyph.index, x, baseline});
      run.codes.push_back(codes[i]);
    }
    x += glyph.advance;
  }
  return x;
}

// The run of the face and size, continued while the font stays the same. The runs of
// earlier pages are reused, their glyph arrays already grown to a page's.
PageText& PageCanvas::RunFor(cairo_font_face_t* face, double size) {
  if (runs_ == 0 || text_[runs_ - 1].face != face || text_[runs_ - 1].size != size) {
    if (runs_ == text_.size()) text_.emplace_back();
    PageText& run = text_[runs_];
    run.face = face;
    run.file = file_;
    run.size = size;
    run.glyphs.clear();
    run.codes.clear();
    ++runs_;
  }
  return text_[runs_ - 1];
}

void PageCanvas::AddRule(double width, double x1, double y1, double x2, double y2) {
  if (rules_.empty() || rules_.back().width != width) rules_.push_back({width, {}});
  rules_.back().ends.insert(rules_.back().ends.end(), {x1, y1, x2, y2});
}

void PageCanvas::FinishPage() {
  const PageContent content{margin_, {text_.data(), runs_}, rules_};
  onPage_ = false;
  try {
    device_->EndPage(content);
  } catch (...) {
    rules_.clear();
    runs_ = 0;
    throw;
  }
  rules_.clear();
  runs_ = 0;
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
