#include "platform/PageSurface.h"

#include <cmath>

#include "platform/CairoCheck.h"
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

void PageSurface::SetCurrentX(float x) { x_ = Finite(x, "CurrentX"); }

void PageSurface::SetCurrentY(float y) { y_ = Finite(y, "CurrentY"); }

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
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(context, options);
  cairo_font_options_destroy(options);
  cairo_font_extents_t extents;
  cairo_font_extents(context, &extents);
  CheckCairo(cairo_status(context), "select the font \"" + fontName_ + "\"");
  ascent_ = extents.ascent;
  lineHeight_ = extents.ascent + extents.descent;
  fontChanged_ = false;
}

void PageSurface::Line(float x1, float y1, float x2, float y2) {
  for (float value : {x1, y1, x2, y2}) Finite(value, "a line end");
  cairo_t* context = Page();
  cairo_set_line_width(context, drawWidth_ * 1440 / kDotsPerInch);
  cairo_set_line_cap(context, CAIRO_LINE_CAP_SQUARE);
  cairo_move_to(context, x1, y1);
  cairo_line_to(context, x2, y2);
  cairo_stroke(context);
  CheckCairo(cairo_status(context), "draw a line on " + deviceName_);
  x_ = x2;
  y_ = y2;
}

void PageSurface::Print(const std::string& text, LineEnd end) {
  if (!IsUtf8(text)) DecodeUtf8(text);  // fails naming the bad byte
  cairo_t* context = Page();
  if (!text.empty()) x_ = static_cast<float>(ShowText(context, text));
  if (end == LineEnd::End) {
    x_ = 0;
    y_ += static_cast<float>(lineHeight_);
  }
}

double PageSurface::ShowText(cairo_t* context, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(context, text.c_str(), &extents);
  cairo_move_to(context, x_, y_ + ascent_);
  cairo_show_text(context, text.c_str());
  CheckCairo(cairo_status(context), "print on " + deviceName_);
  return x_ + extents.x_advance;
}

void PageSurface::NewPage() {
  Page();
  device_->EndPage();
  onPage_ = false;
  x_ = 0;
  y_ = 0;
}

void PageSurface::EndDoc() {
  if (!inDocument_) return;  // nothing printed: no document, no job
  if (onPage_) {
    device_->EndPage();
    onPage_ = false;
  }
  inDocument_ = false;
  device_->Finish();
}

}  // namespace talbreno::platform
