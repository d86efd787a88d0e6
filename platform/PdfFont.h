#pragma once

#include <cstdint>
#include <map>
#include <string>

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
  void Use(unsigned glyph, char32_t code) { used_.emplace(glyph, code); }
  // The advance of glyph in thousandths of the font size, as the PDF's widths say.
  double Advance(unsigned glyph) const;
  // Writes the font's objects: the Type0 font at Reference() and those it refers to.
  void Write(PdfObjects& objects) const;

 private:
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
  std::map<unsigned, char32_t> used_;  // glyph id -> the character it was set for
};

}  // namespace talbreno::platform
