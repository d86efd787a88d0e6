#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "layout/PrintSurface.h"

namespace talbreno::platform {

// A copy of a PDF document read back to be checked against a delivered document's seal: its
// whole digest, and its parts' digests under the delivered document's object map. The copy's
// objects are found by their "N 0 obj" lines, not by its cross-reference table, so that a
// damaged table shows as a changed structure rather than hiding what else differs. An object
// the map does not name counts as structure.
DocumentSeal SealOfCopy(std::string_view bytes, std::string_view objectParts);

// How many objects the copy's "N 0 obj" lines begin.
std::size_t ObjectCount(std::string_view bytes);

// The statement numbers the copy's Info dictionary names in its /Keywords, in order; none
// when it has no keywords as this system writes them.
std::vector<std::string> KeywordsOf(std::string_view bytes);

}  // namespace talbreno::platform
