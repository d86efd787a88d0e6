#pragma once

#include <string>
#include <string_view>
#include <vector>

// Reading an item's multi-value text without copying it: the selection looks at a few
// attributes of many thousand items.
namespace orbalink {

// The text of attribute number attribute (1-based) of body; "" past the end.
std::string_view AttributeText(std::string_view body, long attribute);

// The values of one attribute of an item; attribute 0 is the key. An empty or missing
// attribute is one empty value, so that a test for "" finds it.
std::vector<std::string_view> AttributeValues(std::string_view key, std::string_view body,
                                              long attribute);

}  // namespace orbalink
