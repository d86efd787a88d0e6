/*
 * Keeps a print surface's settings (orientation, font, cursor, line width) and turns drawing calls
 * into page-canvas calls. Each setter checks its argument and throws an invalid-argument error
 * before changing anything. Font setters only mark the font changed; Page begins a page at the
 * first drawing and reselects the font when it changed or a page began. Cursor positions are
 * twips, font sizes points, converted at 20 twips a point. The three factories each wrap a device
 * in a canvas.
 */
#include "platform/PageSurface.h"

#include <cmath>

#include "base/ControlCharacters.h"
#include "layout/Layout.h"
#include "platform/PageCanvas.h"
#include "platform/PrinterError.h"
#include "platform/Utf8.h"

namespace talbreno::platform {
namespace {

constexpr double kTwipsPerPoint = 20;

// Returns the value unchanged so a call can stand in an assignment; NaN and infinities throw,
// naming what.
float Finite(float value, const char* what) {
  if (!std::isfinite(value)) {
    throw Error(kErrInvalidArgument, std::string(what) + " must be a finite number of twips");
  }
  return value;
}

}  // namespace

PageSurface::PageSurface(std::string deviceName, std::unique_ptr<PageCanvas> canvas)
    : deviceName_(std::move(deviceName)), canvas_(std::move(canvas)) {}

PageSurface::~PageSurface() = default;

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
  // Zero, negatives and NaN fail here; the largest size accepted reaches the canvas as 1638 × 20 =
  // 32760 twips.
  if (!std::isfinite(points) || points <= 0 || points > 1638) {
    throw Error(kErrInvalidArgument,
                "font size " + std::to_string(points) + " is not between 0 and 1638 points");
  }
  fontSize_ = points;
  fontChanged_ = true;
}

void PageSurface::SetFontBold(bool bold) {
  // Only a real change of weight marks the font; a change still pending from the name or size
  // stays marked.
  fontChanged_ = fontChanged_ || bold != bold_;
  bold_ = bold;
}

void PageSurface::SetCurrentX(float x) {
  x_ = Finite(x, "CurrentX");
}

void PageSurface::SetCurrentY(float y) {
  y_ = Finite(y, "CurrentY");
}

// The line pitch for the current size, the same distance Print moves y down at a line end.
float PageSurface::TextHeight() const {
  return static_cast<float>(layout::LinePitch(fontSize_));
}

void PageSurface::SetDrawWidth(std::int16_t dots) {
  if (dots < 1) {
    throw Error(kErrInvalidArgument,
                "draw width " + std::to_string(dots) + " is not a positive number of dots");
  }
  drawWidth_ = dots;
}

PageCanvas& PageSurface::Page() {
  if (!canvas_->OnPage()) {
    // Landscape swaps the A4 sides, giving a page 841.8898 points wide and 595.2756 high.
    const bool landscape = orientation_ == kLandscape;
    canvas_->BeginPage(landscape ? kA4Height : kA4Width, landscape ? kA4Width : kA4Height, kMargin);
    // The mark laid out at the end of each page changes the canvas's font selection, so every new
    // page selects the font again.
    fontChanged_ = true;
  }
  if (fontChanged_) {
    // A 10-point font is selected at 10 × 20 = 200 twips.
    canvas_->SelectFont(fontName_, fontSize_ * kTwipsPerPoint, bold_);
    fontChanged_ = false;
  }
  return *canvas_;
}

void PageSurface::Line(float x1, float y1, float x2, float y2) {
  for (float value : {x1, y1, x2, y2}) Finite(value, "a line end");
  // Draw width is in dots at 600 per inch: 1 dot gives 1440 / 600 = 2.4 twips. The cursor then
  // moves to the line's second end.
  Page().AddRule(drawWidth_ * 1440 / kDotsPerInch, x1, y1, x2, y2);
  x_ = x2;
  y_ = y2;
}

// A control character of the text is drawn as its stand-in, as on a dot-matrix printer: the
// font has no glyph for it, and the document's text would carry it to whoever copies it.
void PageSurface::Print(const std::string& text, LineEnd end) {
  // Decoding comes before Page, so bad text fails without beginning a page; codes_ keeps its
  // storage from call to call.
  DecodeUtf8(text, codes_);  // fails naming the bad byte
  text::ReplaceControlCharacters(codes_);
  PageCanvas& canvas = Page();
  // Empty text still begins the page but leaves x where it was.
  if (!codes_.empty()) x_ = static_cast<float>(canvas.ShowText(codes_, x_, y_));
  if (end == LineEnd::End) {
    x_ = 0;
    y_ += TextHeight();
  }
}

void PageSurface::NewPage() {
  // With no page begun, this begins one and finishes it at once, so two NewPage calls in a row
  // leave an empty page.
  Page().FinishPage();
  x_ = 0;
  y_ = 0;
}

void PageSurface::EndDoc() {
  // With nothing drawn since the last document, the canvas makes no document.
  canvas_->Finish();
}

void PageSurface::MarkProvisional(const std::string& mark) {
  // The mark keeps the font name current at this call; a later SetFontName does not change it.
  canvas_->SetMark(DecodeUtf8(mark), fontName_);
}

void PageSurface::Describe(const DocumentDescription& description) {
  canvas_->Describe(description);
}

void PageSurface::SealWith(SealRecorder record) {
  canvas_->SealWith(std::move(record));
}

void PageSurface::KillDoc() {
  // Only the cursor is reset; orientation, font and line width carry over to the next document.
  canvas_->Drop();
  x_ = 0;
  y_ = 0;
}

std::unique_ptr<PageSurface> PdfPageSurface(std::string deviceName,
                                            std::unique_ptr<JobOutput> output,
                                            PdfDocumentInfo info) {
  auto canvas = std::make_unique<PageCanvas>(PdfWriterDevice(std::move(output), std::move(info)));
  return std::make_unique<PageSurface>(std::move(deviceName), std::move(canvas));
}

std::unique_ptr<PageSurface> QueuePageSurface(std::string deviceName,
                                              std::unique_ptr<JobOutput> output) {
  auto canvas = std::make_unique<PageCanvas>(PdfDevice(std::move(output)));
  return std::make_unique<PageSurface>(std::move(deviceName), std::move(canvas));
}

std::unique_ptr<PageSurface> PngPageSurface(std::string deviceName, std::filesystem::path base,
                                            double dpi) {
  auto canvas = std::make_unique<PageCanvas>(PngDevice(std::move(base), dpi));
  return std::make_unique<PageSurface>(std::move(deviceName), std::move(canvas));
}

}  // namespace talbreno::platform
