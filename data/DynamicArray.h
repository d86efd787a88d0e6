#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace talbreno {

// The multi-value text of the host's database: attributes separated by 0xFE, values inside an
// attribute by 0xFD, subvalues by 0xFC. The text between the marks is UTF-8, whose bytes
// never take those three values. Every index is 1-based; reading past the end gives "", and
// setting past the end adds the marks needed to reach the position.
class DynamicArray {
 public:
  static constexpr char kAttributeMark = '\xFE';
  static constexpr char kValueMark = '\xFD';
  static constexpr char kSubvalueMark = '\xFC';

  DynamicArray() = default;
  explicit DynamicArray(std::string text) : text_(std::move(text)) {}
  virtual ~DynamicArray() = default;
  // Declared because the virtual destructor would otherwise turn every move into a copy of
  // the whole text: the archive generation moves a whole selection of invoices. A moved-from
  // array is empty.
  DynamicArray(const DynamicArray&) = default;
  DynamicArray& operator=(const DynamicArray&) = default;
  DynamicArray(DynamicArray&& other) noexcept;
  DynamicArray& operator=(DynamicArray&& other) noexcept;

  const std::string& Value() const { return text_; }
  std::string Value(long attribute) const;
  std::string Value(long attribute, long value) const;
  std::string Value(long attribute, long value, long subvalue) const;

  void SetValue(std::string text);
  void SetValue(long attribute, std::string_view text);
  void SetValue(long attribute, long value, std::string_view text);
  void SetValue(long attribute, long value, long subvalue, std::string_view text);

  // Attributes in the whole text; values in one attribute. Both are 0 for an empty text.
  long DCount() const;
  long DCount(long attribute) const;

 private:
  // Where each attribute starts, computed on first use: a list of many thousand keys is read
  // row by row, and scanning from the start for each row would be quadratic.
  const std::vector<std::size_t>& AttributeStarts() const;
  std::string_view AttributeView(long attribute) const;

  std::string text_;
  mutable std::vector<std::size_t> attributeStarts_;
  mutable bool startsKnown_ = false;
};

}  // namespace talbreno
