#pragma once

#include <string>
#include <string_view>

namespace talbreno::platform {

// Whether a font program is one the PDF writer's output was checked with (the Liberation
// Mono files of Debian's fonts-liberation 1:1.07.4, which fontconfig gives for "Courier
// New"). A PDF embeds its fonts, so another version of the font package changes the
// document's bytes: the same statements would no longer print as the same file.
bool IsPinnedFont(std::string_view program);

// Says once per process on the error stream that the font file at path is not pinned, so
// that a change of the system's font package never changes the documents silently.
void WarnIfNotPinned(const std::string& path, std::string_view program);

}  // namespace talbreno::platform
