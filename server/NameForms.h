#pragma once

#include <optional>
#include <string>

#include "server/ShortNames.h"

// How one name is shortened to fit a width: its two parts, and the form that keeps what it can
// of them with every cut marked. Which form each name of a statement takes, so that no two
// print alike, is ShortNames' business.
namespace server::names {

// The name with its runs of blanks made one and none at its ends: two names that differ only
// there print alike, padded in their column, and are one person's.
std::string Normalized(const std::string& name);

// A name in two parts: the one kept as far as it fits, and the one shortened to its first
// letters. Either may be empty when the name does not have the expected shape; it is then
// only cut.
struct Parts {
  std::string kept;
  std::string shortened;
  bool keptFirst = true;  // a person's surname comes first, a provider's kind does not
};

Parts PartsOf(const std::string& name, NameKind kind);

// The name within width, the shortened part cut to its first letters letters, the kept part
// as far as it fits and to no fewer than kFewestKeptLetters; nothing when it cannot be.
std::optional<std::string> Form(const std::string& name, const Parts& parts, long long width,
                                long long letters);

// The name's length in characters.
long long Length(const std::string& text);

}  // namespace server::names
