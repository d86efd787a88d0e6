#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Error.h"
#include "data/DbError.h"
#include "data/DynamicArray.h"
#include "fuzz/FuzzCheck.h"
#include "orbalink/Orbalink.h"

// Any bytes as an item's text, with its attribute, value and subvalue marks. What DynamicArray
// reads and counts, and what it makes of a text when one piece is set, must be what a plain
// split at the marks gives; and the text written to a store and read back is the same text.
namespace {

using talbreno::DynamicArray;
using talbreno::fuzz::Require;

// The text split at every mark, the way the marks are defined: the model DynamicArray is held to.
using Pieces = std::vector<std::string>;

Pieces Split(const std::string& text, char mark) {
  Pieces pieces(1);
  for (const char c : text) {
    if (c == mark) {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

std::string Join(const Pieces& pieces, char mark) {
  std::string text;
  for (std::size_t i = 0; i < pieces.size(); ++i)
    text += (i == 0 ? "" : std::string(1, mark)) + pieces[i];
  return text;
}

// The n-th piece, 1-based, "" outside.
std::string Nth(const Pieces& pieces, long n) {
  return n >= 1 && static_cast<std::size_t>(n) <= pieces.size() ? pieces[n - 1] : "";
}

// text with its n-th piece (n >= 1) made piece, the pieces before it added empty when missing.
std::string Replaced(const std::string& text, char mark, long n, const std::string& piece) {
  Pieces pieces = Split(text, mark);
  if (pieces.size() < static_cast<std::size_t>(n)) pieces.resize(n);
  pieces[n - 1] = piece;
  return Join(pieces, mark);
}

long Count(const std::string& text, char mark) {
  return text.empty() ? 0 : static_cast<long>(Split(text, mark).size());
}

constexpr char kA = DynamicArray::kAttributeMark;
constexpr char kV = DynamicArray::kValueMark;
constexpr char kS = DynamicArray::kSubvalueMark;

// Every piece up to a few past the end, and the positions before the first, read as the model reads
// them.
void CheckReads(const DynamicArray& item) {
  const std::string& text = item.Value();
  const Pieces attributes = Split(text, kA);
  Require(item.DCount() == Count(text, kA), "DCount()");
  const long attributeEnd = std::min<long>(static_cast<long>(attributes.size()), 6) + 1;
  for (long a = -1; a <= attributeEnd; ++a) {
    const std::string attribute = Nth(attributes, a);
    Require(item.Value(a) == attribute, "Value(a)");
    Require(item.DCount(a) == Count(attribute, kV), "DCount(a)");
    const Pieces values = Split(attribute, kV);
    const long valueEnd = std::min<long>(static_cast<long>(values.size()), 4) + 1;
    for (long v = -1; v <= valueEnd; ++v) {
      const std::string value = a < 1 ? "" : Nth(values, v);
      Require(item.Value(a, v) == value, "Value(a, v)");
      for (long s = -1; s <= 3; ++s) {
        Require(item.Value(a, v, s) == (v < 1 ? "" : Nth(Split(value, kS), s)), "Value(a, v, s)");
      }
    }
  }
}

void CheckSet(DynamicArray item, long a, long v, long s, const std::string& piece) {
  const std::string text = item.Value();
  try {
    item.SetValue(a, v, s, piece);
  } catch (const talbreno::Error& refused) {
    Require(refused.Number() == talbreno::kErrInvalidArgument && (a < 1 || v < 1 || s < 1),
            "a piece set at a good position refused");
    Require(item.Value() == text, "a refused setting changed the text");
    return;
  }
  Require(a >= 1 && v >= 1 && s >= 1, "a piece set at a position before the first");
  const std::string attribute = Nth(Split(text, kA), a);
  const std::string value = Nth(Split(attribute, kV), v);
  const std::string expected =
      Replaced(text, kA, a, Replaced(attribute, kV, v, Replaced(value, kS, s, piece)));
  Require(item.Value() == expected, "SetValue(a, v, s) made another text than the model");
  CheckReads(item);  // what was remembered of the text before is forgotten
}

orbalink::Store& SmallStore() {
  static const std::shared_ptr<orbalink::Store> store = [] {
    auto made = orbalink::Open(":memory:");
    made->CreateFile("ITEMS");
    made->DefineField("ITEMS", "INDEXED", {2, orbalink::Justification::kLeft, true});
    return made;
  }();
  return *store;
}

void CheckStored(const std::string& text) {
  const auto file = SmallStore().OpenFile("ITEMS");
  file->Write("K", text);
  Require(file->Read("K")->Value() == text, "an item read back is not the item written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const long a = input.ConsumeIntegralInRange<long>(-1, 8);
  const long v = input.ConsumeIntegralInRange<long>(-1, 5);
  const long s = input.ConsumeIntegralInRange<long>(-1, 4);
  const std::string piece = input.ConsumeRandomLengthString(64);
  const DynamicArray item(input.ConsumeRemainingBytesAsString());
  CheckReads(item);
  CheckSet(item, a, v, s, piece);
  CheckStored(item.Value());
  return 0;
}
