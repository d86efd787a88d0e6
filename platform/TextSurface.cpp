#include "platform/TextSurface.h"

#include <cmath>

#include "base/ControlCharacters.h"
#include "base/Translation.h"
#include "platform/PrinterError.h"
#include "platform/Utf8.h"

namespace talbreno::platform {
namespace {

float Finite(float value, const char* what) {
  if (!std::isfinite(value)) {
    throw Error(kErrInvalidArgument, std::string(what) + " must be a finite number of twips");
  }
  return value;
}

// The nearest cell to position; before the first cell is the first cell.
std::size_t Cell(float position, float size) {
  return position <= 0 ? 0 : static_cast<std::size_t>(std::lround(position / size));
}

}  // namespace

TextSurface::TextSurface(std::string deviceName, std::unique_ptr<JobOutput> output,
                         TextFormat format)
    : deviceName_(std::move(deviceName)), output_(std::move(output)), format_(std::move(format)) {}

TextSurface::~TextSurface() {
  if (inDocument_) output_->Abandon();
}

void TextSurface::SetCurrentX(float x) {
  x_ = Finite(x, "CurrentX");
}

void TextSurface::SetCurrentY(float y) {
  y_ = Finite(y, "CurrentY");
}

void TextSurface::Line(float x1, float y1, float x2, float y2) {
  for (float value : {x1, y1, x2, y2}) Finite(value, "a line end");
  Begin();
  x_ = x2;
  y_ = y2;
}

// A control character of the text would drive the printer (ESC @ resets it, FF ejects the
// sheet): it prints as its stand-in. The surface's own line ends and form feeds are written
// by WritePage, never drawn.
void TextSurface::Print(const std::string& text, LineEnd end) {
  std::u32string codes = DecodeUtf8(text);
  text::ReplaceControlCharacters(codes);
  if (format_.codePage) format_.codePage->CheckAll(codes);
  const std::size_t row = Cell(y_, kLineHeight);
  const std::size_t column = Cell(x_, kCellWidth);
  if (row >= kMaxLines || column + codes.size() > kMaxColumns) {
    throw PrinterError(
        Tr("text at line {1}, column {2} lies beyond the {3} lines and {4} "
           "columns of a page of {5}",
           {std::to_string(row + 1), std::to_string(column + 1), std::to_string(kMaxLines),
            std::to_string(kMaxColumns), deviceName_}));
  }
  Begin();
  if (lines_.size() <= row) lines_.resize(row + 1);
  std::u32string& line = lines_[row];
  if (line.size() < column + codes.size()) line.resize(column + codes.size(), U' ');
  line.replace(column, codes.size(), codes);
  x_ += kCellWidth * static_cast<float>(codes.size());
  if (end == LineEnd::End) {
    x_ = 0;
    y_ += kLineHeight;
  }
}

void TextSurface::NewPage() {
  Begin();
  WritePage();
  x_ = 0;
  y_ = 0;
}

void TextSurface::EndDoc() {
  if (!inDocument_) return;  // nothing printed: no document, no job
  inDocument_ = false;
  try {
    WritePage();
    if (format_.ejectLastPage) Write(U"\f");
    output_->Deliver();
  } catch (...) {
    output_->Abandon();
    throw;
  }
}

void TextSurface::KillDoc() {
  if (!inDocument_) return;
  inDocument_ = false;
  lines_.clear();
  x_ = 0;
  y_ = 0;
  output_->Abandon();
}

void TextSurface::Begin() {
  if (inDocument_) return;
  output_->Begin();
  inDocument_ = true;
  pagesWritten_ = 0;
  lines_.clear();
}

// Each page goes to the output as it ends, so memory stays flat.
void TextSurface::WritePage() {
  if (pagesWritten_++ > 0) Write(U"\f");
  for (const std::u32string& line : lines_) {
    Write(line);
    output_->Write(format_.newline);
  }
  if (!mark_.empty()) {
    Write(mark_);
    output_->Write(format_.newline);
  }
  lines_.clear();
}

void TextSurface::MarkProvisional(const std::string& mark) {
  std::u32string codes = DecodeUtf8(mark);
  // Checked now: a mark the code page cannot write fails here, not at the first page.
  if (format_.codePage) format_.codePage->Encode(codes);
  mark_ = std::move(codes);
}

void TextSurface::Write(const std::u32string& codes) {
  output_->Write(format_.codePage ? format_.codePage->Encode(codes) : EncodeUtf8(codes));
}

}  // namespace talbreno::platform
