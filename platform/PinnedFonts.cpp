/*
 * Recognises the font programs the PDF output was checked with by hashing each program with
 * SHA-256 and comparing the hex digest, as text, with a fixed list, so only an exact match of the
 * same spelling counts. WarnIfNotPinned uses that test and reports an unlisted program through
 * WarnOnce.
 */
#include "platform/PinnedFonts.h"

#include <algorithm>
#include <array>

#include "platform/Sha256.h"
#include "platform/WarnOnce.h"

namespace talbreno::platform {
namespace {

// Debian's fonts-liberation 1:1.07.4: LiberationMono-Regular.ttf, LiberationMono-Bold.ttf.
constexpr std::array<std::string_view, 2> kPinned = {
    "a2e642d350acb1c5e368f375db8a4ef5a2f4ff2b79056d8c3be8bd8a7e9fcb44",
    "267ae0b63fc67980d11fc4cbb630de84d845c6bf350988ec56766baf98706b8b",
};

}  // namespace

bool IsPinnedFont(std::string_view program) {
  // The whole program is hashed on every call, so a font that differs in any byte is not pinned.
  return std::ranges::find(kPinned, Sha256Hex(program)) != kPinned.end();
}

void WarnIfNotPinned(const std::string& path, std::string_view program) {
  if (IsPinnedFont(program)) return;
  // The key holds the path, so each path is reported once per process, however many documents
  // embed it.
  WarnOnce("pinned " + path, "the font " + path + " (SHA-256 " + Sha256Hex(program) +
                                 ") is not the one the PDF printer was checked with: its "
                                 "documents differ from those printed with the pinned font");
}

}  // namespace talbreno::platform
