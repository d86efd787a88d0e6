#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct hb_face_t;
struct hb_font_t;

namespace talbreno::platform {

class PdfObjects;

// One TrueType font of a PDF document, shown as a CID font whose CIDs are the font's own
// glyph ids (Identity-H, CIDToGIDMap Identity), so any character the font has prints, Ł and ř
// as well as ASCII. The glyphs used are recorded with the character each stands for; at the
// end of the document the font is embedded once as a subset of those glyphs (keeping their
// ids), with their widths and a ToUnicode map so that the text copies and searches as text.
class PdfFont {
 public:
  // file and index name the font program, as fontconfig resolved it.
  PdfFont(const std::string& file, int index, int reference);
  PdfFont(const PdfFont&) = delete;
  PdfFont& operator=(const PdfFont&) = delete;
  ~PdfFont();

  // The object number pages refer to.
  int Reference() const { return reference_; }
  // Notes that glyph was set for code (the first code it was set for is the one it copies
  // as) and returns its advance in thousandths of the font size, as the PDF's widths say.
  // Called for every glyph of every page: a look-up in tables indexed by glyph id.
  double Use(unsigned glyph, char32_t code) {
    if (glyph >= codes_.size()) Grow(glyph);
    if (codes_[glyph] == 0) codes_[glyph] = code;
    return advances_[glyph];
  }
  // Writes the font's objects: the Type0 font at Reference() and those it refers to.
  void Write(PdfObjects& objects) const;

 private:
  void Grow(unsigned glyph);
  double Advance(unsigned glyph) const;
  std::string Subset() const;
  std::string Name() const;
  std::string Descriptor(int fontFile, int cidSet) const;
  std::string Widths() const;
  std::string ToUnicode() const;
  std::string CidSet() const;

  std::string file_;
  hb_face_t* face_;
  hb_font_t* font_;
  unsigned unitsPerEm_;
  int reference_;
  // By glyph id: the character it was set for (0, not used) and its advance.
  std::vector<char32_t> codes_;
  std::vector<double> advances_;
};

}  // namespace talbreno::platform
