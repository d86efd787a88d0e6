/*
 * Tests the runtime helpers: a 16-bit counter that throws on overflow, ResumeNext, and text
 * functions. ResumeNext turns an exception into its error number. The text functions count
 * characters, not bytes, and use 1-based positions.
 */
#include <gtest/gtest.h>

#include "base/Int16.h"
#include "base/Text.h"
#include "control/ResumeNext.h"

namespace talbreno {
namespace {

TEST(Int16Test, CountsInRangeAndFailsPastIt) {
  Int16 page = 32766;
  ++page;
  EXPECT_EQ(page, 32767);
  try {
    ++page;
    FAIL() << "no overflow";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), kErrOverflow);
  }
  // An increment from 32767 throws and leaves the value unchanged, so a caught overflow does not
  // corrupt a counter.
  EXPECT_EQ(page, 32767) << "a failed increment leaves the counter as it was";
  EXPECT_THROW(Int16{-32769}, Error);
  Int16 lines = 0;
  EXPECT_EQ(lines = lines + 40, 40);
}

TEST(ResumeNextTest, FailingStepAssignsNothingAndReportsItsNumber) {
  std::string target = "before";
  auto failing = []() -> std::string { throw Error(0x8004000B, "not found"); };
  // The lambda throws before the assignment happens, so target keeps its old value while the error
  // number is returned.
  EXPECT_EQ(ResumeNext([&] { target = failing(); }), 0x8004000Bu);
  EXPECT_EQ(target, "before");
  EXPECT_EQ(ResumeNext([&] { target = "after"; }), 0u);
  EXPECT_EQ(target, "after");
  // An exception that is not an Error still yields a number: kErrUnexpected.
  EXPECT_EQ(ResumeNext([] { throw std::runtime_error("other"); }), kErrUnexpected);
}

TEST(TextTest, CountsCharactersNotBytes) {
  EXPECT_EQ(text::Len("été"), 3u);
  EXPECT_EQ(text::Len("N°"), 2u);
  EXPECT_EQ(text::Len(""), 0u);
  // Longer than a word of eight bytes, characters of two to four bytes across its edges.
  EXPECT_EQ(text::Len("Bérénice Hébert-Lefèvre"), 23u);
  // Here 30 bytes make 17 characters: 7 a, 3 €, a space, 4 é, the clef and x.
  EXPECT_EQ(text::Len("aaaaaaa€€€ éééé𝄞x"), 17u);
  EXPECT_EQ(text::Len("ÉÉÉÉÉÉÉÉÉÉÉÉ"), 12u);
  // A character cut by the last word's edge, the last word read again from the end.
  EXPECT_EQ(text::Len("abcdefgé"), 8u);
  EXPECT_EQ(text::Len("abcdefghé"), 9u);
  EXPECT_EQ(text::Len("abcdefghijklmn€"), 15u);
  EXPECT_EQ(text::Len("abcdeéfgh"), 9u);  // é in both reads, counted once
  // From four to seven bytes, two reads of four that overlap.
  for (const auto& [shortText, characters] :
       std::initializer_list<std::pair<const char*, std::size_t>>{
           {"a€", 2}, {"é€", 2}, {"abé", 3}, {"€€", 2}, {"aé€", 3}, {"abcdefg", 7}, {"éèà", 3}}) {
    EXPECT_EQ(text::Len(shortText), characters) << shortText;
  }
  EXPECT_EQ(text::Space(3), "   ");
  EXPECT_EQ(text::Space(0), "");
  EXPECT_THROW(text::Space(-1), Error);
  EXPECT_EQ(text::Repeat(3, "é"), "ééé");
  // Only the first character of the text is repeated.
  EXPECT_EQ(text::Repeat(2, "-x"), "--");
  // Counting from 1 and treating é as one character, start 2 for 3 gives "éce".
  EXPECT_EQ(text::Mid("Décembre", 2, 3), "éce");
  EXPECT_EQ(text::Mid("Décembre", 6), "bre");
  EXPECT_EQ(text::Mid("abc", 10, 2), "");
  EXPECT_THROW(text::Mid("abc", 0, 1), Error);
  EXPECT_EQ(text::Left("àbc", 2), "àb");
  EXPECT_EQ(text::InStr("CAISSE MATRIC", "MATRIC"), 8u);
  // The position is in characters: é counts once, so MATRIC starts at 5.
  EXPECT_EQ(text::InStr("été MATRIC", "MATRIC"), 5u);
  EXPECT_EQ(text::InStr("LASER", "MATRIC"), 0u);
}

TEST(TextTest, UpperCasesFrenchLetters) {
  EXPECT_EQ(text::UCase("éléphant à Noël, œuvre ÿ"), "ÉLÉPHANT À NOËL, ŒUVRE Ÿ");
  EXPECT_EQ(text::UCase("imprimante matricielle"), "IMPRIMANTE MATRICIELLE");
  EXPECT_EQ(text::UCase("÷ 1°"), "÷ 1°");
}

TEST(TextTest, ReadsWholeNumbersOnly) {
  struct Case {
    const char* text;
    int value;
  };
  for (const Case& c : {Case{"2", 2}, Case{" -1 ", -1}, Case{"+7", 7}, Case{"32767", 32767}}) {
    EXPECT_EQ(text::ToInt16(c.text), c.value) << c.text;
  }
  // Spaces and a single sign are accepted; fractions, trailing junk and values past the 16-bit
  // range throw.
  for (const char* bad : {"", " ", "abc", "2x", "1.5", "+-1", "40000"}) {
    EXPECT_THROW(text::ToInt16(bad), Error) << bad;
  }
}

}  // namespace
}  // namespace talbreno
