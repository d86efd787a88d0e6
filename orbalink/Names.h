#pragma once

#include <cstddef>
#include <string>

namespace orbalink {

// Refuses, with a message naming the input, a file name or key that is empty or holds one of
// the mark bytes: such a name could never be read back as it was written.
void RequireName(const char* what, const std::string& name);

// A key is written in the items' index and, beside a value's indexed part, in every index of
// its file: a server's index entry holds some 2,700 bytes at most, and both stores take the
// same keys.
inline constexpr std::size_t kMaxKeyBytes = 1024;

// RequireName for the key of an item being written, which may not be longer than
// kMaxKeyBytes either.
void RequireKeyToWrite(const std::string& key);

}  // namespace orbalink
