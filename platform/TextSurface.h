#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "layout/PrintSurface.h"
#include "platform/CodePage.h"
#include "platform/JobOutput.h"

namespace talbreno::platform {

// How a dot-matrix document is written out.
struct TextFormat {
  std::optional<CodePage> codePage;  // none: UTF-8
  std::string newline = "\n";
  bool ejectLastPage = false;  // a form feed after the last page too, for a real printer

  static TextFormat File() { return {}; }
  // What a printer on a raw queue takes: its code page, CR LF, every sheet ejected.
  static TextFormat Printer(const std::string& codePage) {
    return {CodePage(codePage), "\r\n", true};
  }
};

// A dot-matrix printer: each page is a grid of character cells in the printer's own font,
// kCellWidth twips wide and kLineHeight high (12 characters an inch, 6 lines an inch, so
// 132 columns and 66 lines a sheet). A position goes to the nearest cell; text printed over
// earlier text replaces it cell by cell. Pages come out as lines of text separated by form
// feeds, each line as long as what was printed on it. Line moves the cursor only: the
// layout draws its rules with "-" on these printers.
class TextSurface : public PrintSurface {
 public:
  static constexpr float kCellWidth = 120;
  static constexpr float kLineHeight = 240;
  static constexpr std::size_t kMaxColumns = 1000;
  static constexpr std::size_t kMaxLines = 1000;

  TextSurface(std::string deviceName, std::unique_ptr<JobOutput> output, TextFormat format);
  ~TextSurface() override;

  std::string DeviceName() const override { return deviceName_; }
  std::int16_t Orientation() const override { return orientation_; }
  void SetOrientation(std::int16_t orientation) override { orientation_ = orientation; }
  std::string FontName() const override { return fontName_; }
  void SetFontName(const std::string& name) override { fontName_ = name; }
  float FontSize() const override { return fontSize_; }
  void SetFontSize(float points) override { fontSize_ = points; }
  bool FontBold() const override { return bold_; }
  void SetFontBold(bool bold) override { bold_ = bold; }
  float CurrentX() const override { return x_; }
  void SetCurrentX(float x) override;
  float CurrentY() const override { return y_; }
  void SetCurrentY(float y) override;
  float TextHeight() const override { return kLineHeight; }
  std::int16_t DrawWidth() const override { return drawWidth_; }
  void SetDrawWidth(std::int16_t dots) override { drawWidth_ = dots; }
  void Line(float x1, float y1, float x2, float y2) override;
  void Print(const std::string& text, LineEnd end) override;
  void NewPage() override;
  void EndDoc() override;
  void KillDoc() override;
  // The mark is written as a last line of each page, after what was printed.
  void MarkProvisional(const std::string& mark) override;

 private:
  void Begin();
  void WritePage();
  void Write(const std::u32string& codes);

  std::string deviceName_;
  std::unique_ptr<JobOutput> output_;
  TextFormat format_;
  std::int16_t orientation_ = 1;
  std::string fontName_ = "Draft 12cpi";
  float fontSize_ = 10;
  bool bold_ = false;
  float x_ = 0, y_ = 0;
  std::int16_t drawWidth_ = 1;
  bool inDocument_ = false;
  std::size_t pagesWritten_ = 0;
  std::vector<std::u32string> lines_;  // the current page
  std::u32string mark_;
};

}  // namespace talbreno::platform
