#include "platform/PageSurface.h"

#include <cmath>

#include "platform/CairoCheck.h"
#include "platform/CairoPtr.h"
#include "platform/PrinterError.h"
#include "platform/Utf8.h"

namespace talbreno::platform {
namespace {

constexpr double kTwipsPerPoint = 20;

float Finite(float value, const char* what) {
  if (!std::isfinite(value)) {
    throw Error(kErrInvalidArgument, std::string(what) + " must be a finite number of twips");
  }
  return value;
}

}  // namespace

PageSurface::PageSurface(std::string deviceName, std::unique_ptr<PageDevice> device)
    : deviceName_(std::move(deviceName)), device_(std::move(device)) {}

PageSurface::~PageSurface() {
  if (inDocument_) device_->Abandon();
}

void PageSurface::SetOrientation(std::int16_t orientation) {
  if (orientation != 1 && orientation != kLandscape) {
    throw Error(kErrInvalidArgument, "orientation " + std::to_string(orientation) +
                                         " is neither 1 (portrait) nor 2 (landscape)");
  }
  orientation_ = orientation;  // from the next page begun
}

void PageSurface::SetFontName(const std::string& name) {
  if (name.empty()) throw Error(kErrInvalidArgument, "the font name is empty");
  fontName_ = name;
  fontChanged_ = true;
}

void PageSurface::SetFontSize(float points) {
  if (!std::isfinite(points) || points <= 0 || points > 1638) {
    throw Error(kErrInvalidArgument,
                "font size " + std::to_string(points) + " is not between 0 and 1638 points");
  }
  fontSize_ = points;
  fontChanged_ = true;
}

void PageSurface::SetFontBold(bool bold) {
  fontChanged_ = fontChanged_ || bold != bold_;
  bold_ = bold;
}

void PageSurface::SetCurrentX(float x) {
  x_ = Finite(x, "CurrentX");
}

void PageSurface::SetCurrentY(float y) {
  y_ = Finite(y, "CurrentY");
}

void PageSurface::SetDrawWidth(std::int16_t dots) {
  if (dots < 1) {
    throw Error(kErrInvalidArgument,
                "draw width " + std::to_string(dots) + " is not a positive number of dots");
  }
  drawWidth_ = dots;
}

cairo_t* PageSurface::Page() {
  if (!onPage_) {
    const bool landscape = orientation_ == kLandscape;
    device_->BeginPage(landscape ? kA4Height : kA4Width, landscape ? kA4Width : kA4Height);
    inDocument_ = true;
    onPage_ = true;
    cairo_t* context = device_->Context();
    cairo_translate(context, kMargin / kTwipsPerPoint, kMargin / kTwipsPerPoint);
    cairo_scale(context, 1 / kTwipsPerPoint, 1 / kTwipsPerPoint);
    cairo_set_source_rgb(context, 0, 0, 0);
    cairo_set_line_cap(context, CAIRO_LINE_CAP_SQUARE);
    fontChanged_ = true;
  }
  cairo_t* context = device_->Context();
  if (fontChanged_) SelectFont(context);
  return context;
}

void PageSurface::SelectFont(cairo_t* context) {
  cairo_set_font_face(context, fonts_.Face(fontName_, bold_));
  cairo_set_font_size(context, fontSize_ * kTwipsPerPoint);
  // Unhinted metrics: the line height and the advances are the font's own, the same on a
  // PNG preview as in the PDF.
  const CairoPtr<cairo_font_options_t> options(cairo_font_options_create());
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(context, options.get());
  cairo_font_extents_t extents;
  cairo_font_extents(context, &extents);
  CheckCairo(cairo_status(context), "select the font \"" + fontName_ + "\"");
  ascent_ = extents.ascent;
  lineHeight_ = extents.ascent + extents.descent;
  auto& glyphs = glyphMaps_[{cairo_get_font_face(context), fontSize_ * kTwipsPerPoint}];
  if (!glyphs) glyphs = std::make_unique<GlyphMap>(cairo_get_scaled_font(context), fontName_);
  glyphs_ = glyphs.get();
  spaceAdvance_ = glyphs_->Of(U' ').advance;
  fontChanged_ = false;
}

void PageSurface::Line(float x1, float y1, float x2, float y2) {
  for (float value : {x1, y1, x2, y2}) Finite(value, "a line end");
  Page();
  const double width = drawWidth_ * 1440 / kDotsPerInch;
  if (rules_.empty() || rules_.back().width != width) rules_.push_back({width, {}});
  rules_.back().ends.insert(rules_.back().ends.end(), {x1, y1, x2, y2});
  x_ = x2;
  y_ = y2;
}

void PageSurface::Print(const std::string& text, LineEnd end) {
  DecodeUtf8(text, codes_);  // fails naming the bad byte
  cairo_t* context = Page();
  if (!codes_.empty()) x_ = static_cast<float>(ShowText(context, codes_));
  if (end == LineEnd::End) {
    x_ = 0;
    y_ += static_cast<float>(lineHeight_);
  }
}

// Blanks at either end of a text draw nothing, so their glyphs are left out of the page (the
// layout indents with long runs of blanks); each text then starts exactly at its cursor.
// Text made of blanks only just moves the cursor.
double PageSurface::ShowText(cairo_t* context, const std::u32string& codes) {
  const std::size_t first = codes.find_first_not_of(U' ');
  if (first == std::u32string::npos) {
    return x_ + spaceAdvance_ * static_cast<double>(codes.size());
  }
  const std::size_t stop = codes.find_last_not_of(U' ') + 1;
  cairo_font_face_t* face = cairo_get_font_face(context);
  const double size = fontSize_ * kTwipsPerPoint;
  if (runs_ == 0 || text_[runs_ - 1].face != face || text_[runs_ - 1].size != size) {
    // The runs of earlier pages are reused, their glyph arrays already grown to a page's.
    if (runs_ == text_.size()) text_.emplace_back();
    text_[runs_].face = face;
    text_[runs_].size = size;
    text_[runs_].glyphs.clear();
    ++runs_;
  }
  std::vector<cairo_glyph_t>& run = text_[runs_ - 1].glyphs;
  const double baseline = y_ + ascent_;
  double x = x_;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const GlyphMap::Glyph& glyph = glyphs_->Of(codes[i]);
    if (i >= first && i < stop) run.push_back({glyph.index, x, baseline});
    x += glyph.advance;
  }
  return x;
}

void PageSurface::FinishPage() {
  cairo_t* context = device_->Context();
  for (const Rules& rules : rules_) {
    cairo_set_line_width(context, rules.width);
    for (std::size_t i = 0; i + 3 < rules.ends.size(); i += 4) {
      cairo_move_to(context, rules.ends[i], rules.ends[i + 1]);
      cairo_line_to(context, rules.ends[i + 2], rules.ends[i + 3]);
    }
    cairo_stroke(context);
  }
  for (std::size_t r = 0; r < runs_; ++r) {
    const TextRun& run = text_[r];
    cairo_set_font_face(context, run.face);
    cairo_set_font_size(context, run.size);
    cairo_show_glyphs(context, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
  }
  rules_.clear();
  runs_ = 0;
  onPage_ = false;
  CheckCairo(cairo_status(context), "draw a page on " + deviceName_);
  device_->EndPage();
}

void PageSurface::NewPage() {
  Page();
  FinishPage();
  x_ = 0;
  y_ = 0;
}

void PageSurface::EndDoc() {
  if (!inDocument_) return;  // nothing printed: no document, no job
  if (onPage_) FinishPage();
  inDocument_ = false;
  device_->Finish();
}

}  // namespace talbreno::platform
