/*
 * Tests DynamicArray, a text split by attribute, value and subvalue marks and indexed from 1.
 * Reads past the end or at an index of zero or less give an empty string. Writes past the end add
 * the marks they need, and a write at index zero throws. A move keeps the same text buffer and
 * leaves an array that reads as empty and can be used again.
 */
#include "data/DynamicArray.h"

#include <gtest/gtest.h>

#include "base/Error.h"

namespace talbreno {
namespace {

// Readable marks for the expected texts: ^ attribute, ] value, \ subvalue.
std::string Marks(std::string text) {
  for (char& c : text) {
    if (c == '^') c = DynamicArray::kAttributeMark;
    if (c == ']') c = DynamicArray::kValueMark;
    if (c == '\\') c = DynamicArray::kSubvalueMark;
  }
  return text;
}

TEST(DynamicArrayTest, ReadsEveryLevelAndNothingPastTheEnd) {
  const DynamicArray record(Marks("clé^Régie]Caisse\\sub2^^été"));
  struct Case {
    long a, v, s;
    std::string expected;
  };
  // An attribute with no value marks reads whole as its value 1, as {4, 1, 0} shows.
  for (const Case& c :
       {Case{1, 0, 0, "clé"}, Case{2, 0, 0, Marks("Régie]Caisse\\sub2")}, Case{2, 1, 0, "Régie"},
        Case{2, 2, 0, Marks("Caisse\\sub2")}, Case{2, 2, 2, "sub2"}, Case{2, 3, 0, ""},
        Case{3, 0, 0, ""}, Case{4, 0, 0, "été"}, Case{4, 1, 0, "été"}, Case{5, 0, 0, ""},
        Case{5, 2, 0, ""}, Case{0, 0, 0, ""}, Case{-1, 1, 0, ""}}) {
    // Picks the overload by which indexes are nonzero, so a zero index is only ever passed at the
    // attribute level.
    std::string got = c.s   ? record.Value(c.a, c.v, c.s)
                      : c.v ? record.Value(c.a, c.v)
                            : record.Value(c.a);
    EXPECT_EQ(got, c.expected) << c.a << "," << c.v << "," << c.s;
  }
  // There are four attributes, including the empty third; the second holds two values; an empty or
  // missing attribute counts zero.
  EXPECT_EQ(record.DCount(), 4);
  EXPECT_EQ(record.DCount(2), 2);
  EXPECT_EQ(record.DCount(3), 0);
  EXPECT_EQ(record.DCount(9), 0);
}

TEST(DynamicArrayTest, EmptyTextCountsNothing) {
  DynamicArray empty;
  EXPECT_EQ(empty.Value(), "");
  EXPECT_EQ(empty.Value(1), "");
  EXPECT_EQ(empty.DCount(), 0);
  EXPECT_EQ(empty.DCount(1), 0);
  // Only a wholly empty text counts zero: "x" counts 1 and a single mark counts 2.
  EXPECT_EQ(DynamicArray("x").DCount(), 1);
  EXPECT_EQ(DynamicArray(Marks("^")).DCount(), 2);
}

TEST(DynamicArrayTest, SettingPastTheEndAddsTheMarks) {
  DynamicArray array;
  // On an empty array, attribute 3 needs two attribute marks before it, giving "^^c".
  array.SetValue(3, "c");
  EXPECT_EQ(array.Value(), Marks("^^c"));
  array.SetValue(1, 3, "v3");
  EXPECT_EQ(array.Value(), Marks("]]v3^^c"));
  array.SetValue(3, 2, 2, "s");
  EXPECT_EQ(array.Value(), Marks("]]v3^^c]\\s"));
  array.SetValue(1, "é");
  EXPECT_EQ(array.Value(), Marks("é^^c]\\s"));
  EXPECT_EQ(array.Value(3, 2, 2), "s");
  array.SetValue("");
  EXPECT_EQ(array.DCount(), 0);
  EXPECT_THROW(array.SetValue(0, "x"), Error);
  EXPECT_THROW(array.SetValue(1, 0, "x"), Error);
}

TEST(DynamicArrayTest, ReadsAfterWritesSeeTheNewText) {
  DynamicArray list(Marks("K1^K2^K3"));
  EXPECT_EQ(list.Value(3, 1), "K3");
  list.SetValue(2, "K2bis");
  // Rewriting attribute 2 with a longer text still leaves attribute 3 readable.
  EXPECT_EQ(list.Value(3, 1), "K3");
  EXPECT_EQ(list.Value(2), "K2bis");
  list.SetValue(Marks("A^B"));
  EXPECT_EQ(list.Value(3), "");
  EXPECT_EQ(list.DCount(), 2);
}

// A move hands the text over rather than copying it (the archive generation moves every
// invoice it bills), and leaves an empty array that reads and writes afresh.
TEST(DynamicArrayTest, MovingHandsTheTextOverAndLeavesAnEmptyArray) {
  DynamicArray item(Marks("0000001^100001^DUPONT Marie^CRAMNE^200206"));
  EXPECT_EQ(item.Value(4), "CRAMNE");  // the attribute starts are known before the move
  const char* text = item.Value().data();
  DynamicArray moved(std::move(item));
  // The same data pointer shows the text was handed over, not copied.
  EXPECT_EQ(moved.Value().data(), text);
  EXPECT_EQ(moved.Value(5), "200206");
  EXPECT_EQ(item.Value(), "");  // NOLINT(bugprone-use-after-move): what is left is specified
  EXPECT_EQ(item.Value(4), "");
  EXPECT_EQ(item.DCount(), 0);
  // The moved-from array takes writes like a new one, padding with marks as usual.
  item.SetValue(2, "x");
  EXPECT_EQ(item.Value(), Marks("^x"));

  DynamicArray assigned(Marks("a^b"));
  EXPECT_EQ(assigned.Value(2), "b");
  assigned = std::move(moved);
  EXPECT_EQ(assigned.Value().data(), text);
  EXPECT_EQ(assigned.Value(3), "DUPONT Marie");
  EXPECT_EQ(moved.Value(1), "");  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(moved.DCount(), 0);
}

}  // namespace
}  // namespace talbreno
