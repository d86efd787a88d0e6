#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "layout/PrintSurface.h"
#include "platform/FontBook.h"
#include "platform/GlyphMap.h"
#include "platform/PageDevice.h"

namespace talbreno::platform {

// A page printer drawn with cairo on A4 paper: PDF files, PNG page images and CUPS queues
// all go through it. The printable area starts kMargin twips from the sheet's left and top
// edges, which keeps the 29 cm rule and 132 columns of Courier New 10 on a landscape page.
// A document starts with the first drawing and ends with EndDoc; a surface destroyed with
// a document still open drops it.
class PageSurface : public PrintSurface {
 public:
  static constexpr float kMargin = 227;         // 0.4 cm
  static constexpr double kDotsPerInch = 600;   // the unit of DrawWidth
  static constexpr double kA4Width = 595.2756;  // points, portrait
  static constexpr double kA4Height = 841.8898;

  PageSurface(std::string deviceName, std::unique_ptr<PageDevice> device);
  ~PageSurface() override;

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
  std::int16_t DrawWidth() const override { return drawWidth_; }
  void SetDrawWidth(std::int16_t dots) override;
  void Line(float x1, float y1, float x2, float y2) override;
  void Print(const std::string& text, LineEnd end) override;
  void NewPage() override;
  void EndDoc() override;

 private:
  // The context of the current page, begun at the first drawing on it, in twips from the
  // top-left corner of the printable area, with the current font selected.
  cairo_t* Page();
  void SelectFont(cairo_t* context);
  // Sets text at the cursor; returns the X where it ends.
  double ShowText(cairo_t* context, const std::u32string& codes);
  // Draws what the page has gathered and ends it.
  void FinishPage();

  // A page's text and rules are gathered and drawn together when the page ends: one text
  // run per font and one path per line width make a page a few drawing operations instead
  // of hundreds (black on white, so the order of drawing does not show).
  struct TextRun {
    cairo_font_face_t* face = nullptr;
    double size = 0;
    std::vector<cairo_glyph_t> glyphs;
  };
  struct Rules {
    double width;
    std::vector<double> ends;  // x1, y1, x2, y2, ...
  };
  std::vector<TextRun> text_;
  std::size_t runs_ = 0;  // the runs of text_ in use on the current page
  std::u32string codes_;  // the text being printed, decoded
  std::vector<Rules> rules_;

  std::string deviceName_;
  std::unique_ptr<PageDevice> device_;
  FontBook fonts_;
  // One per face and size used, kept for the surface's life like the faces themselves.
  std::map<std::pair<cairo_font_face_t*, double>, std::unique_ptr<GlyphMap>> glyphMaps_;
  GlyphMap* glyphs_ = nullptr;  // the selected font's
  std::int16_t orientation_ = 1;
  std::string fontName_ = "Courier New";
  float fontSize_ = 10;
  bool bold_ = false;
  bool fontChanged_ = true;
  double ascent_ = 0, lineHeight_ = 0;  // of the selected font, in twips
  double spaceAdvance_ = 0;
  float x_ = 0, y_ = 0;
  std::int16_t drawWidth_ = 1;
  bool inDocument_ = false;
  bool onPage_ = false;
};

}  // namespace talbreno::platform
