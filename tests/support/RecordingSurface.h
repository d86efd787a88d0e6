#pragma once

#include <string>
#include <vector>

#include "layout/PrintSurface.h"

namespace talbreno::testing {

// One call made on the surface, with the cursor and font as they stood before it.
struct SurfaceCall {
  std::string operation;  // "Print", "Line", "NewPage", "EndDoc", "FontBold", ...
  std::string text;       // printed text, or the value set
  LineEnd end = LineEnd::Stay;
  float x = 0, y = 0;    // cursor before the call
  float x2 = 0, y2 = 0;  // end of a Line
  std::string fontName;
  float fontSize = 0;
  bool bold = false;
};

// A print surface for tests: keeps every call in order and renders the printed text into
// pages of character cells. Metrics are fixed-pitch: every character is kCharWidth wide and
// a line is kLineHeight high, whatever the font.
class RecordingSurface : public PrintSurface {
 public:
  static constexpr float kCharWidth = 120;   // Courier New 10 points: 6 points a character
  static constexpr float kLineHeight = 240;  // 12 points

  explicit RecordingSurface(std::string deviceName) : deviceName_(std::move(deviceName)) {}

  // Puts the cursor where earlier printing would have left it, unrecorded: for a test that
  // starts a routine part way down a page.
  void PlaceCursor(float y) { y_ = y; }

  std::string DeviceName() const override { return deviceName_; }
  std::int16_t Orientation() const override { return orientation_; }
  void SetOrientation(std::int16_t orientation) override;
  std::string FontName() const override { return fontName_; }
  void SetFontName(const std::string& name) override;
  float FontSize() const override { return fontSize_; }
  void SetFontSize(float points) override;
  bool FontBold() const override { return bold_; }
  void SetFontBold(bool bold) override;
  float CurrentX() const override { return x_; }
  void SetCurrentX(float x) override;
  float CurrentY() const override { return y_; }
  void SetCurrentY(float y) override;
  float TextHeight() const override { return kLineHeight; }
  std::int16_t DrawWidth() const override { return drawWidth_; }
  void SetDrawWidth(std::int16_t dots) override;
  void Line(float x1, float y1, float x2, float y2) override;
  void Print(const std::string& text, LineEnd end) override;
  void NewPage() override;
  void EndDoc() override;
  void KillDoc() override;

  const std::vector<SurfaceCall>& Calls() const { return calls_; }
  // Calls of one operation only.
  std::vector<SurfaceCall> CallsOf(const std::string& operation) const;
  // The printed text of page (from 0), one string a line, trailing blanks removed.
  std::vector<std::string> PageText(std::size_t page) const;
  std::size_t PageCount() const { return pages_.size(); }

 private:
  SurfaceCall& Record(const std::string& operation, std::string text = {});
  void PutText(const std::string& text);
  void StartPageOfNewDocument();

  std::string deviceName_;
  std::int16_t orientation_ = 1;
  std::string fontName_ = "Device";
  float fontSize_ = 12;
  bool bold_ = false;
  float x_ = 0, y_ = 0;
  std::int16_t drawWidth_ = 1;
  bool newDocument_ = false;
  std::vector<SurfaceCall> calls_;
  // pages_[page][row][column]: one character (UTF-8 sequence) a cell.
  std::vector<std::vector<std::vector<std::string>>> pages_{1};
};

}  // namespace talbreno::testing
