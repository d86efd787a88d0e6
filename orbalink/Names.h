#pragma once

#include <string>

namespace orbalink {

// Refuses, with a message naming the input, a file name or key that is empty or holds one of
// the mark bytes: such a name could never be read back as it was written.
void RequireName(const char* what, const std::string& name);

}  // namespace orbalink
