#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace talbreno::app {

// A settings file holds a few "name = value" lines; anything larger is not one.
inline constexpr std::size_t kMaxSettingsFileBytes = 64 * 1024;

// The text of the settings file at path, or nothing when there is no file there. A file that
// is there but cannot be read as a small regular text file (unreadable, a folder, a device, a
// FIFO, a link to nothing, larger than kMaxSettingsFileBytes, holding a NUL byte) is a
// BadInput naming it: ignored, the run would go on other settings without a word; a FIFO would
// hang every command and a link to /dev/zero would fill the memory.
std::optional<std::string> ReadSettingsFile(const std::filesystem::path& path);

}  // namespace talbreno::app
