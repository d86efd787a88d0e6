#pragma once

#include <string>

namespace talbreno::platform {

// Says message on the error stream ("talbreno: " before it) the first time key is given in
// this process, and never again for that key: a font that is not what the pages expect is
// told once, however many surfaces and documents use it.
void WarnOnce(const std::string& key, const std::string& message);

}  // namespace talbreno::platform
