#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/FontBook.h"
#include "platform/GlyphMap.h"
#include "platform/PageDevice.h"

namespace talbreno::platform {

// The drawing side of a page surface: the device the pages go to, the fonts measured with
// cairo, and what the current page has gathered. Positions are in twips from the top-left
// corner of the printable area. A page's text (one run per font) and rules (one group per
// line width) are gathered and handed to the device together when the page ends.
class PageCanvas {
 public:
  explicit PageCanvas(std::unique_ptr<PageDevice> device);
  PageCanvas(const PageCanvas&) = delete;
  PageCanvas& operator=(const PageCanvas&) = delete;
  // A document still open is dropped.
  ~PageCanvas();

  bool OnPage() const { return onPage_; }
  // Begins a page of the size, in points, with its margin; the document at its first page.
  void BeginPage(double width, double height, double margin);
  // Selects the font for the text that follows on this page; size in twips. Text sits on
  // its line with the font's ascent above the baseline.
  void SelectFont(const std::string& name, double size, bool bold);
  // Sets text with its top at y, from x; returns the X where it ends.
  double ShowText(const std::u32string& codes, double x, double y);
  void AddRule(double width, double x1, double y1, double x2, double y2);
  // Draws what the page has gathered and ends it.
  void FinishPage();
  // Marks every page finished from now on with mark across its middle, in the bold weight
  // of the font named, as large as fits; an empty mark ends the marking.
  void SetMark(std::u32string mark, std::string fontName);
  void Describe(const DocumentDescription& description) { device_->Describe(description); }
  void SealWith(SealRecorder record) { device_->SealWith(std::move(record)); }
  // Completes the document after its last page; nothing when none was begun.
  void Finish();
  // Drops the document begun, its pages and the page being drawn.
  void Drop() noexcept;

 private:
  struct Font {
    std::unique_ptr<GlyphMap> glyphs;
    double ascent;  // twips
  };
  PageText& RunFor(cairo_font_face_t* face, double size);
  void LayOutMark();

  std::unique_ptr<PageDevice> device_;
  FontBook fonts_;
  // One per face and size used, kept for the canvas's life like the faces themselves.
  std::map<std::pair<cairo_font_face_t*, double>, Font> glyphMaps_;
  GlyphMap* glyphs_ = nullptr;  // the selected font's
  cairo_font_face_t* face_ = nullptr;
  const FontFile* file_ = nullptr;
  std::vector<PageText> text_;
  std::size_t runs_ = 0;  // the runs of text_ in use on the current page
  std::vector<PageRules> rules_;
  double margin_ = 0;
  double width_ = 0;  // of the current page, in points
  double height_ = 0;
  std::u32string mark_;
  std::string markFont_;
  PageText markRun_;
  double ascent_ = 0;  // of the selected font, in twips
  double size_ = 0;    // the selected font's, in twips
  bool inDocument_ = false;
  bool onPage_ = false;
};

}  // namespace talbreno::platform
