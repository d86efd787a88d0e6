/*
 * Builds an embedded CID font with harfbuzz. The constructor opens the face; pages then call Use
 * for each glyph to record its first character and get its advance from the tables Grow fills.
 * Write, called after the last page, emits the Type0 font, the CIDFontType2 font, the descriptor
 * and the program, CIDSet and ToUnicode streams. All of these read the same codes_ vector, where a
 * nonzero entry marks a used glyph, so widths, subset, CIDSet, ToUnicode and subset name agree on
 * one glyph set.
 */
#include "platform/PdfFont.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <memory>

#include "base/Translation.h"
#include "platform/PdfObjects.h"
#include "platform/PinnedFonts.h"
#include "platform/PrinterError.h"

namespace talbreno::platform {
namespace {

template <class T, void (*Release)(T*)>
struct HbRelease {
  void operator()(T* object) const { Release(object); }
};
using BlobPtr = std::unique_ptr<hb_blob_t, HbRelease<hb_blob_t, hb_blob_destroy>>;
using FacePtr = std::unique_ptr<hb_face_t, HbRelease<hb_face_t, hb_face_destroy>>;
using InputPtr =
    std::unique_ptr<hb_subset_input_t, HbRelease<hb_subset_input_t, hb_subset_input_destroy>>;

// The view points into the blob and is valid only while the blob lives; Subset copies it into a
// string before its blob is released.
std::string_view Bytes(hb_blob_t* blob) {
  unsigned int length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  return {data, length};
}

void AppendHex(std::string& out, unsigned value, int digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 15];
}

// The UTF-16 the ToUnicode map gives for a character, as hex.
void AppendUtf16(std::string& out, char32_t code) {
  if (code < 0x10000) {
    AppendHex(out, code, 4);
    return;
  }
  const char32_t offset = code - 0x10000;
  AppendHex(out, 0xD800 + (offset >> 10), 4);
  AppendHex(out, 0xDC00 + (offset & 0x3FF), 4);
}

std::int16_t Signed16(std::string_view table, std::size_t at) {
  const auto high = static_cast<unsigned char>(table[at]);
  const auto low = static_cast<unsigned char>(table[at + 1]);
  return static_cast<std::int16_t>(high << 8 | low);
}

}  // namespace

PdfFont::PdfFont(const std::string& file, int index, int reference)
    : file_(file), face_(nullptr), font_(nullptr), reference_(reference) {
  // The blob is released at the end of the constructor; the face keeps its own reference to it.
  const BlobPtr blob(hb_blob_create_from_file_or_fail(file.c_str()));
  if (!blob) throw PrinterError(Tr("cannot read the font file {1}", {file}));
  WarnIfNotPinned(file, Bytes(blob.get()));
  face_ = hb_face_create(blob.get(), static_cast<unsigned>(index));
  // The writer embeds TrueType outlines (FontFile2 of a CIDFontType2); a PostScript-flavoured
  // font would need another font type.
  const BlobPtr outlines(hb_face_reference_table(face_, HB_TAG('g', 'l', 'y', 'f')));
  if (hb_blob_get_length(outlines.get()) == 0) {
    // The destructor does not run when a constructor throws, so the face has to be released here.
    hb_face_destroy(face_);
    throw PrinterError(Tr("the font {1} has no TrueType outlines, which a PDF needs here", {file}));
  }
  font_ = hb_font_create(face_);
  unitsPerEm_ = hb_face_get_upem(face_);
}

PdfFont::~PdfFont() {
  hb_font_destroy(font_);
  hb_face_destroy(face_);
}

void PdfFont::Grow(unsigned glyph) {
  // The first call sizes the tables to the whole font at once. A later call grows them only for an
  // id beyond the font's glyph count, and computes advances only for the new ids.
  const std::size_t size = std::max<std::size_t>(glyph + 1, hb_face_get_glyph_count(face_));
  const std::size_t known = advances_.size();
  codes_.resize(size, 0);
  advances_.resize(size);
  for (std::size_t id = known; id < size; ++id) advances_[id] = Advance(static_cast<unsigned>(id));
}

double PdfFont::Advance(unsigned glyph) const {
  // Scales font units to thousandths of an em: an advance of 512 at 1024 units per em gives 500.
  return hb_font_get_glyph_h_advance(font_, glyph) * 1000.0 / unitsPerEm_;
}

// The glyphs used keep their ids, so the CIDs stay the glyph ids and the pages written before
// the subset was made stay right.
std::string PdfFont::Subset() const {
  const InputPtr input(hb_subset_input_create_or_fail());
  if (!input) throw std::bad_alloc();
  hb_set_t* glyphs = hb_subset_input_glyph_set(input.get());
  for (unsigned glyph = 0; glyph < codes_.size(); ++glyph) {
    if (codes_[glyph] != 0) hb_set_add(glyphs, glyph);
  }
  hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
  const FacePtr subset(hb_subset_or_fail(face_, input.get()));
  if (!subset) throw PrinterError(Tr("cannot make a subset of the font {1}", {file_}));
  const BlobPtr blob(hb_face_reference_blob(subset.get()));
  return std::string(Bytes(blob.get()));
}

// A subset's name starts with six capitals; they are drawn from the glyphs it holds, so the
// same text gives the same name in every printing.
std::string PdfFont::Name() const {
  // Mixes each used glyph id into a 32-bit hash by xor then multiply. The ids are visited in
  // ascending order, so the name depends on the set of glyphs, not on the order they were first
  // used.
  std::uint32_t hash = 2166136261u;
  for (unsigned glyph = 0; glyph < codes_.size(); ++glyph) {
    if (codes_[glyph] != 0) hash = (hash ^ glyph) * 16777619u;
  }
  std::string name;
  // Takes six base-26 digits of the hash, least significant first, as the letters A to Z.
  for (int letter = 0; letter < 6; ++letter, hash /= 26) name += static_cast<char>('A' + hash % 26);
  char postscript[128] = "Font";
  unsigned int length = sizeof postscript;
  hb_ot_name_get_utf8(face_, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length,
                      postscript);
  return name + "+" + postscript;
}

std::string PdfFont::Descriptor(int fontFile, int cidSet) const {
  const auto scaled = [this](double units) {
    std::string text;
    AppendNumber(text, units * 1000 / unitsPerEm_);
    return text;
  };
  const BlobPtr head(hb_face_reference_table(face_, HB_TAG('h', 'e', 'a', 'd')));
  const std::string_view table = Bytes(head.get());
  // Bytes 36 to 43 of head hold xMin, yMin, xMax and yMax as big-endian signed values, so a
  // shorter table cannot give the bounding box.
  if (table.size() < 44) throw PrinterError(Tr("the font {1} has no head table", {file_}));
  hb_position_t ascent = 0, descent = 0, capHeight = 0;
  hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &ascent);
  hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &descent);
  // A font with no cap height gets its ascent instead.
  if (!hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_CAP_HEIGHT, &capHeight)) {
    capHeight = ascent;
  }
  // Flags: fixed pitch (1) and symbolic (4), as a CID font's glyphs are not in a standard set.
  return "<</Type/FontDescriptor/FontName/" + Name() + "/Flags 5/FontBBox[" +
         scaled(Signed16(table, 36)) + " " + scaled(Signed16(table, 38)) + " " +
         scaled(Signed16(table, 40)) + " " + scaled(Signed16(table, 42)) +
         "]/ItalicAngle 0/Ascent " + scaled(ascent) + "/Descent " + scaled(descent) +
         "/CapHeight " + scaled(capHeight) + "/StemV 80/FontFile2 " + std::to_string(fontFile) +
         " 0 R/CIDSet " + std::to_string(cidSet) + " 0 R>>";
}

std::string PdfFont::Widths() const {
  std::string widths = "[";
  for (unsigned glyph = 0; glyph < codes_.size(); ++glyph) {
    if (codes_[glyph] == 0) continue;
    // Each used glyph gets its own entry, its glyph id followed by a one-width array, as in
    // [3[500]7[612.5]].
    widths += std::to_string(glyph) + "[";
    AppendNumber(widths, advances_[glyph]);
    widths += "]";
  }
  return widths + "]";
}

std::string PdfFont::ToUnicode() const {
  std::string map =
      "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
      "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
  unsigned glyph = 0;
  while (glyph < codes_.size()) {
    std::size_t block = 0;
    std::string lines;
    // At most 100 entries a block, as the CMap format asks.
    for (; glyph < codes_.size() && block < 100; ++glyph) {
      // The count is of entries, not glyph ids: 250 used glyphs give blocks of 100, 100 and 50,
      // however far apart their ids are.
      if (codes_[glyph] == 0) continue;
      lines += "<";
      AppendHex(lines, glyph, 4);
      lines += "><";
      AppendUtf16(lines, codes_[glyph]);
      lines += ">\n";
      ++block;
    }
    // A pass finds no used glyph only when it has reached the end, so no empty block is ever
    // written, and a font with no used glyph gets no block at all.
    if (block > 0) map += std::to_string(block) + " beginbfchar\n" + lines + "endbfchar\n";
  }
  return map + "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
}

// One bit a CID, the first the most significant bit of the first byte: the glyphs the subset
// holds, .notdef included.
std::string PdfFont::CidSet() const {
  unsigned last = 0;
  for (unsigned glyph = 0; glyph < codes_.size(); ++glyph) {
    if (codes_[glyph] != 0) last = glyph;
  }
  // The set is sized to the last used glyph. With glyphs 3 and 10 used, last is 10, which gives
  // two bytes: 0x90 and 0x20.
  std::string bits(last / 8 + 1, '\0');
  // Bit 0 is set even when glyph 0 was never used.
  bits[0] = static_cast<char>(0x80);
  for (unsigned glyph = 0; glyph <= last && glyph < codes_.size(); ++glyph) {
    if (codes_[glyph] != 0)
      bits[glyph / 8] = static_cast<char>(bits[glyph / 8] | (0x80 >> (glyph % 8)));
  }
  return bits;
}

void PdfFont::Write(PdfObjects& objects) const {
  // All five numbers are reserved before anything is written, so the Type0 font can refer forward
  // to its descendant and its ToUnicode map.
  const int cidFont = objects.Reserve();
  const int descriptor = objects.Reserve();
  const int fontFile = objects.Reserve();
  const int cidSet = objects.Reserve();
  const int toUnicode = objects.Reserve();
  const std::string name = Name();
  objects.Object(reference_, "<</Type/Font/Subtype/Type0/BaseFont/" + name +
                                 "/Encoding/Identity-H/DescendantFonts[" + std::to_string(cidFont) +
                                 " 0 R]/ToUnicode " + std::to_string(toUnicode) + " 0 R>>");
  objects.Object(cidFont, "<</Type/Font/Subtype/CIDFontType2/BaseFont/" + name +
                              "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>"
                              "/FontDescriptor " +
                              std::to_string(descriptor) + " 0 R/W " + Widths() +
                              "/CIDToGIDMap/Identity>>");
  objects.Object(descriptor, Descriptor(fontFile, cidSet));
  const std::string program = Subset();
  // Length1 gives the uncompressed program size, while Stream's /Length gives the compressed size.
  // All three streams are deflated at level 6.
  objects.Stream(fontFile, "/Length1 " + std::to_string(program.size()), program, true, 6);
  objects.Stream(cidSet, "", CidSet(), true, 6);
  objects.Stream(toUnicode, "", ToUnicode(), true, 6);
}

}  // namespace talbreno::platform
