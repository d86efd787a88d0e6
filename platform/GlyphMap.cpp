/*
 * Caches each character's glyph after asking cairo once: codes below 128 go in a fixed array with
 * a known flag per slot, all others in a hash map. Of checks the cache and calls Lookup on a miss,
 * which sets the single character as UTF-8 and takes cairo's first glyph and its advance.
 */
#include "platform/GlyphMap.h"

#include "base/Translation.h"
#include "platform/CairoCheck.h"
#include "platform/Utf8.h"

namespace talbreno::platform {

GlyphMap::GlyphMap(cairo_scaled_font_t* font, std::string fontName)
    : font_(cairo_scaled_font_reference(font)), fontName_(std::move(fontName)) {}

const GlyphMap::Glyph& GlyphMap::Of(char32_t code) {
  if (code < ascii_.size()) {
    // The flag tells a slot not yet looked up from a cached glyph whose index and advance are both
    // zero.
    if (!asciiKnown_[code]) {
      ascii_[code] = Lookup(code);
      asciiKnown_[code] = true;
    }
    return ascii_[code];
  }
  auto found = others_.find(code);
  // A rehash keeps references to elements valid, so the returned reference lasts as long as the
  // map.
  if (found == others_.end()) found = others_.emplace(code, Lookup(code)).first;
  return found->second;
}

GlyphMap::Glyph GlyphMap::Lookup(char32_t code) {
  const std::string character = EncodeUtf8(std::u32string(1, code));
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  CheckCairo(cairo_scaled_font_text_to_glyphs(font_.get(), 0, 0, character.data(),
                                              static_cast<int>(character.size()), &glyphs, &count,
                                              nullptr, nullptr, nullptr),
             ToTranslate("cannot set text in the font \"{1}\""), {fontName_});
  Glyph glyph;
  // No glyph from cairo leaves index 0 and advance 0, which is cached like any other result.
  if (count >= 1) {
    cairo_text_extents_t extents{};
    cairo_scaled_font_glyph_extents(font_.get(), glyphs, 1, &extents);
    glyph = {glyphs[0].index, extents.x_advance};
  }
  cairo_glyph_free(glyphs);
  return glyph;
}

}  // namespace talbreno::platform
