/*
 * Resolves a font name and weight to a cairo font face through fontconfig, caching each (name,
 * bold) pair in faces_. Resolve is the single path: on a miss it matches with fontconfig, warns
 * once if the match is not fixed-pitch, builds the cairo face and stores it with the matched
 * family and file. Face and ResolvedFamily read from that cached entry.
 */
#include "platform/FontBook.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <memory>

#include "base/Translation.h"
#include "platform/CairoCheck.h"
#include "platform/PrinterError.h"
#include "platform/WarnOnce.h"

namespace talbreno::platform {
namespace {

using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

PatternPtr Match(const std::string& name, bool bold) {
  PatternPtr wanted(FcPatternCreate(), FcPatternDestroy);
  FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(wanted.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(wanted.get(), FC_SLANT, FC_SLANT_ROMAN);
  // Configuration substitutions and then defaults fill in the pattern before matching; FcFontMatch
  // returns the nearest font, which need not be the named family.
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  PatternPtr found(FcFontMatch(nullptr, wanted.get(), &result), FcPatternDestroy);
  if (!found) throw PrinterError(Tr("no font found for \"{1}\"", {name}));
  return found;
}

std::string Family(const FcPattern* pattern) {
  FcChar8* family = nullptr;
  // Gives "?" when the match carries no family, for the warning and the cached entry.
  if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) != FcResultMatch) return "?";
  return reinterpret_cast<const char*>(family);
}

FontFile FileOf(const FcPattern* pattern) {
  FcChar8* path = nullptr;
  int index = 0;
  FcPatternGetString(pattern, FC_FILE, 0, &path);
  FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
  return {path == nullptr ? "" : reinterpret_cast<const char*>(path), index};
}

bool FixedPitch(const FcPattern* pattern) {
  int spacing = FC_PROPORTIONAL;
  FcPatternGetInteger(pattern, FC_SPACING, 0, &spacing);
  // A font with no spacing value is treated as proportional.
  return spacing == FC_MONO || spacing == FC_CHARCELL || spacing == FC_DUAL;
}

// Once per process and font name, whatever the number of surfaces.
void WarnIfProportional(const std::string& name, const FcPattern* pattern) {
  if (FixedPitch(pattern)) return;
  WarnOnce("pitch " + name, "font \"" + name + "\" resolves to \"" + Family(pattern) +
                                "\", which is not fixed-pitch: text columns will not line up");
}

}  // namespace

cairo_font_face_t* FontBook::Face(const std::string& name, bool bold) {
  return Resolve(name, bold).face.get();
}

std::string FontBook::ResolvedFamily(const std::string& name, bool bold) {
  return Resolve(name, bold).family;
}

FontBook::Entry& FontBook::Resolve(const std::string& name, bool bold) {
  auto found = faces_.find({name, bold});
  if (found != faces_.end()) return found->second;
  PatternPtr pattern = Match(name, bold);
  WarnIfProportional(name, pattern.get());
  CairoPtr<cairo_font_face_t> face(cairo_ft_font_face_create_for_pattern(pattern.get()));
  // When CheckCairo throws, the face is released by its CairoPtr and nothing is cached, so the
  // next call for the name tries again.
  CheckCairo(cairo_font_face_status(face.get()), ToTranslate("cannot load the font \"{1}\""),
             {name});
  // The returned reference points into faces_; Face hands out the raw face pointer, which the
  // cache still owns.
  return faces_[{name, bold}] =
             Entry{std::move(face), Family(pattern.get()), FileOf(pattern.get())};
}

}  // namespace talbreno::platform
