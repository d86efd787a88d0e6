#pragma once

#include <cairo.h>

#include "platform/CairoPtr.h"

#include <array>
#include <string>
#include <unordered_map>

namespace talbreno::platform {

// The glyph and advance of each character in one scaled font, asked of cairo once per
// character. A statement page sets thousands of characters from a few dozen distinct ones;
// cairo's own text-to-glyphs conversion takes a lock and a cache lookup for every one.
// cairo maps text to glyphs one character to one glyph, without kerning or ligatures, so
// placing the glyphs side by side at these advances is the same setting.
class GlyphMap {
 public:
  struct Glyph {
    unsigned long index = 0;
    double advance = 0;  // in user space, the unit the font was scaled in
  };

  // fontName names the font in error messages.
  GlyphMap(cairo_scaled_font_t* font, std::string fontName);
  GlyphMap(const GlyphMap&) = delete;
  GlyphMap& operator=(const GlyphMap&) = delete;
  ~GlyphMap() = default;

  const Glyph& Of(char32_t code);

 private:
  Glyph Lookup(char32_t code);

  CairoPtr<cairo_scaled_font_t> font_;
  std::string fontName_;
  std::array<Glyph, 128> ascii_{};
  std::array<bool, 128> asciiKnown_{};
  std::unordered_map<char32_t, Glyph> others_;
};

}  // namespace talbreno::platform
