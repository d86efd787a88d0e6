/*
 * Reads and edits the multi-value text by position. Piece and ReplacePiece handle one level of
 * separator at a time, and the nested Value and SetValue overloads apply them from attribute down
 * to subvalue. Where each attribute starts is found once and cached until SetValue(std::string)
 * replaces the text, which every edit goes through. Reads are lenient: any position below 1 or
 * past the end gives "". Writes refuse positions below 1.
 */
#include "data/DynamicArray.h"

#include <algorithm>
#include <utility>

#include "base/Error.h"

namespace talbreno {
namespace {

// The n-th (1-based) piece of text between separators, or "" past the end.
std::string_view Piece(std::string_view text, char separator, long n) {
  // A position of 0 or below is empty; it is not taken as the first piece.
  if (n < 1) return {};
  std::size_t begin = 0;
  // Skips n-1 separators. With "a|b|c" and n 2 the piece begins at 2 and ends at the next
  // separator, giving "b"; with n 4 the separators run out and the result is "".
  for (long i = 1; i < n; ++i) {
    begin = text.find(separator, begin);
    if (begin == std::string_view::npos) return {};
    ++begin;
  }
  const std::size_t end = text.find(separator, begin);
  return text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

// text with its n-th piece replaced, separators added when n is past the end.
std::string ReplacePiece(std::string_view text, char separator, long n, std::string_view piece) {
  std::string result(text);
  std::size_t begin = 0;
  for (long i = 1; i < n; ++i) {
    const std::size_t next = result.find(separator, begin);
    // Past the end, the missing separators are appended and the piece goes after them: "a" with n
    // 3 and piece "x" becomes "a", two separators, "x", that is the pieces "a", "" and "x".
    if (next == std::string::npos) {
      result.append(static_cast<std::size_t>(n - i), separator);
      begin = result.size();
      break;
    }
    begin = next + 1;
  }
  const std::size_t end = result.find(separator, begin);
  result.replace(begin, end == std::string::npos ? std::string::npos : end - begin, piece);
  return result;
}

void RequirePosition(long position, const char* level) {
  if (position < 1) {
    throw Error(kErrInvalidArgument, std::string("DynamicArray: ") + level + " position " +
                                         std::to_string(position) + " is not 1 or more");
  }
}

}  // namespace

DynamicArray::DynamicArray(DynamicArray&& other) noexcept
    : text_(std::move(other.text_)),
      attributeStarts_(std::move(other.attributeStarts_)),
      startsKnown_(std::exchange(other.startsKnown_, false)) {
  // A moved-from string is only valid, not necessarily empty. Clearing it keeps the promise that a
  // moved-from array is empty, and its startsKnown_ of false makes its starts be rebuilt from that
  // empty text.
  other.text_.clear();
}

DynamicArray& DynamicArray::operator=(DynamicArray&& other) noexcept {
  if (this != &other) {
    text_ = std::move(other.text_);
    attributeStarts_ = std::move(other.attributeStarts_);
    startsKnown_ = std::exchange(other.startsKnown_, false);
    other.text_.clear();
    other.attributeStarts_.clear();
  }
  return *this;
}

const std::vector<std::size_t>& DynamicArray::AttributeStarts() const {
  if (!startsKnown_) {
    // Exactly as many as there are attributes: an item keeps its starts as long as it lives,
    // and a selection's worth of invoices stays in memory during the archive generation.
    // Marks are found with find (memchr) rather than byte by byte: a statement's record is
    // its whole table, megabytes of it for a large fund.
    const std::string_view text(text_);
    const auto eachMark = [&](const auto& visit) {
      for (std::size_t at = text.find(kAttributeMark); at != std::string_view::npos;
           at = text.find(kAttributeMark, at + 1)) {
        visit(at);
      }
    };
    std::size_t marks = 0;
    eachMark([&](std::size_t) { ++marks; });
    attributeStarts_.clear();
    attributeStarts_.reserve(marks + 1);
    // Attribute 1 starts at 0 and each later one just past a mark, so a text with k marks has k+1
    // attributes.
    attributeStarts_.push_back(0);
    eachMark([&](std::size_t at) { attributeStarts_.push_back(at + 1); });
    startsKnown_ = true;
  }
  return attributeStarts_;
}

std::string_view DynamicArray::AttributeView(long attribute) const {
  const auto& starts = AttributeStarts();
  if (attribute < 1 || static_cast<std::size_t>(attribute) > starts.size()) return {};
  const std::size_t begin = starts[attribute - 1];
  // With "ab", a mark, then "c", the starts are {0,3}: attribute 1 ends at 3-1=2 and gives "ab",
  // and the last attribute ends at the text's end and gives "c".
  const std::size_t end =
      static_cast<std::size_t>(attribute) < starts.size() ? starts[attribute] - 1 : text_.size();
  return std::string_view(text_).substr(begin, end - begin);
}

std::string DynamicArray::Value(long attribute) const {
  return std::string(AttributeView(attribute));
}

std::string DynamicArray::Value(long attribute, long value) const {
  return std::string(Piece(AttributeView(attribute), kValueMark, value));
}

std::string DynamicArray::Value(long attribute, long value, long subvalue) const {
  return std::string(
      Piece(Piece(AttributeView(attribute), kValueMark, value), kSubvalueMark, subvalue));
}

void DynamicArray::SetValue(std::string text) {
  text_ = std::move(text);
  // The cached starts no longer fit the new text; they are rebuilt on the next read.
  startsKnown_ = false;
}

void DynamicArray::SetValue(long attribute, std::string_view text) {
  RequirePosition(attribute, "attribute");
  SetValue(ReplacePiece(text_, kAttributeMark, attribute, text));
}

void DynamicArray::SetValue(long attribute, long value, std::string_view text) {
  RequirePosition(value, "value");
  // Edits work from the inside out: the value is replaced within a copy of its attribute, then
  // that attribute is replaced in the whole text. Each level checks its own position on the way.
  SetValue(attribute, ReplacePiece(AttributeView(attribute), kValueMark, value, text));
}

void DynamicArray::SetValue(long attribute, long value, long subvalue, std::string_view text) {
  RequirePosition(subvalue, "subvalue");
  const std::string inner = ReplacePiece(Piece(AttributeView(attribute), kValueMark, value),
                                         kSubvalueMark, subvalue, text);
  SetValue(attribute, value, inner);
}

long DynamicArray::DCount() const {
  // An empty text still yields one start at 0, so it is special-cased to count 0 rather than 1.
  return text_.empty() ? 0 : static_cast<long>(AttributeStarts().size());
}

long DynamicArray::DCount(long attribute) const {
  const std::string_view attributeText = AttributeView(attribute);
  // An empty attribute has no values; an attribute that is only one value mark counts 2.
  if (attributeText.empty()) return 0;
  return static_cast<long>(std::count(attributeText.begin(), attributeText.end(), kValueMark)) + 1;
}

}  // namespace talbreno
