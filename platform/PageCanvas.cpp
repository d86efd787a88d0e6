#include "platform/PageCanvas.h"

#include <algorithm>

#include "base/Translation.h"
#include "platform/CairoCheck.h"
#include "platform/CairoPtr.h"

namespace talbreno::platform {
namespace {

constexpr double kTwipsPerPoint = 20;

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

PageCanvas::PageCanvas(std::unique_ptr<PageDevice> device) : device_(std::move(device)) {}

PageCanvas::~PageCanvas() {
  if (inDocument_) device_->Abandon();
}

void PageCanvas::BeginPage(double width, double height, double margin) {
  device_->BeginPage(width, height);
  inDocument_ = true;
  onPage_ = true;
  margin_ = margin;
  width_ = width;
  height_ = height;
}

void PageCanvas::SetMark(std::u32string mark, std::string fontName) {
  mark_ = std::move(mark);
  markFont_ = std::move(fontName);
}

// The mark centred on the sheet, its width four fifths of the sheet's at most. It uses the
// canvas's font selection, which the next page selects afresh.
void PageCanvas::LayOutMark() {
  constexpr double kTrialSize = 1000;  // twips
  SelectFont(markFont_, kTrialSize, true);
  double width = 0;
  for (char32_t code : mark_) width += glyphs_->Of(code).advance;
  const double sheetWidth = width_ * kTwipsPerPoint;
  const double size =
      width > 0 ? std::min(kTrialSize, kTrialSize * sheetWidth * 0.8 / width) : kTrialSize;
  SelectFont(markFont_, size, true);
  markRun_.face = face_;
  markRun_.file = file_;
  markRun_.size = size;
  markRun_.glyphs.clear();
  markRun_.codes.clear();
  double x = (sheetWidth - width * size / kTrialSize) / 2 - margin_;
  const double baseline = height_ * kTwipsPerPoint / 2 + ascent_ / 2 - margin_;
  for (char32_t code : mark_) {
    const GlyphMap::Glyph& glyph = glyphs_->Of(code);
    if (code != U' ') {
      markRun_.glyphs.push_back({glyph.index, x, baseline});
      markRun_.codes.push_back(code);
    }
    x += glyph.advance;
  }
}

void PageCanvas::SelectFont(const std::string& name, double size, bool bold) {
  face_ = fonts_.Face(name, bold);
  file_ = &fonts_.File(name, bold);
  Font& font = glyphMaps_[{face_, size}];
  if (!font.glyphs) {
    const CairoPtr<cairo_scaled_font_t> scaled = ScaledFont(face_, size);
    CheckCairo(cairo_scaled_font_status(scaled.get()),
               ToTranslate("cannot select the font \"{1}\""), {name});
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
  PageContent content{margin_, {text_.data(), runs_}, rules_};
  if (!mark_.empty()) {
    LayOutMark();
    content.marks = {&markRun_, 1};
  }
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
