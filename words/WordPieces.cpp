/*
 * Builds the French words for digit groups by table lookup and concatenation. TensAndUnits picks a
 * case by the tens digit, with the seventies and nineties reusing the 11-to-19 table. Hundreds
 * builds on UnitWord.
 */
#include "words/WordPieces.h"

#include <array>

namespace talbreno::words {
namespace {

constexpr std::array<std::string_view, 10> kUnits{"",     "un",  "deux", "trois", "quatre",
                                                  "cinq", "six", "sept", "huit",  "neuf"};

// 11 to 19, by their units digit. The seventies and nineties are built on them.
constexpr std::array<std::string_view, 10> kElevenToNineteen{
    "",       "onze",  "douze",    "treize",   "quatorze",
    "quinze", "seize", "dix-sept", "dix-huit", "dix-neuf"};

// Whole tens 10 to 60, by their tens digit.
constexpr std::array<std::string_view, 7> kTens{"",          "dix ",       "vingt ",   "trente ",
                                                "quarante ", "cinquante ", "soixante "};

// Any character other than '0' to '9' gives an index that the tables' at() rejects with
// std::out_of_range.
int Value(char digit) {
  return digit - '0';
}

std::string Joined(std::string_view head, std::string_view tail) {
  std::string words(head);
  words += tail;
  return words;
}

}  // namespace

std::string_view UnitWord(char digit) {
  return kUnits.at(Value(digit));
}

// For example, '7','2' gives "soixante-" plus "douze", and '2','1' gives "vingt " plus "un". The
// teen entry for units '0' is never used.
std::string TensAndUnits(char tens, char units) {
  const std::string_view teen = kElevenToNineteen.at(Value(units));
  switch (tens) {
    case '0':
      return std::string(UnitWord(units));
    case '1':
      return std::string(units == '0' ? "dix " : teen);
    case '7':
      return units == '0' ? "soixante-dix " : Joined("soixante-", teen);
    case '8':
      return units == '0' ? "quatre-vingts " : Joined("quatre-vingt ", UnitWord(units));
    case '9':
      return units == '0' ? "quatre-vingt-dix " : Joined("quatre-vingt-", teen);
    default:
      return Joined(kTens.at(Value(tens)), UnitWord(units));
  }
}

// For example, '3','0','0' gives "trois cents " and '3','1','0' gives "trois cent ".
std::string Hundreds(char hundreds, char tens, char units) {
  if (hundreds == '0') return "";
  if (hundreds == '1') return "cent ";
  const bool wholeHundreds = tens == '0' && units == '0';
  return Joined(UnitWord(hundreds), wholeHundreds ? " cents " : " cent ");
}

}  // namespace talbreno::words
