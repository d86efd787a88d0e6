/*
 * Splits an item's body into attributes at attribute marks, and one attribute into values at value
 * marks. It returns views into the caller's text rather than copies. AttributeValues takes its
 * attribute from AttributeText, except attribute 0, which is the key alone.
 */
#include "orbalink/Items.h"

#include "data/DynamicArray.h"

namespace orbalink {

using talbreno::DynamicArray;

std::string_view AttributeText(std::string_view body, long attribute) {
  std::size_t begin = 0;
  // Skips one mark for each attribute before the wanted one. For body "A|B|C" and attribute 3,
  // begin ends on "C". For attribute 4 the third search fails and the result is empty.
  for (long i = 1; i < attribute; ++i) {
    begin = body.find(DynamicArray::kAttributeMark, begin);
    if (begin == std::string_view::npos) return {};
    ++begin;
  }
  const std::size_t end = body.find(DynamicArray::kAttributeMark, begin);
  return body.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

std::vector<std::string_view> AttributeValues(std::string_view key, std::string_view body,
                                              long attribute) {
  if (attribute == 0) return {key};
  const std::string_view text = AttributeText(body, attribute);
  std::vector<std::string_view> values;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = text.find(DynamicArray::kValueMark, begin);
    if (end == std::string_view::npos) break;
    values.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  // The text after the last mark is always added, so an empty attribute gives one empty value, and
  // "x]" gives "x" and "".
  values.push_back(text.substr(begin));
  return values;
}

}  // namespace orbalink
