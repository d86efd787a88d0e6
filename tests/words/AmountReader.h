#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace talbreno::testing {

// What an amount in French words says, read the way a person reads it: numbers add up,
// "cent" multiplies what precedes it, "mille" and "million" close a group.
struct ReadAmount {
  long long integer = 0;
  int cents = 0;
  std::string currencyWord;  // "euro", "euros", "franc" or "francs"
  std::string centimesWord;  // "centime", "centimes" or "" without cents
};

// nullopt, with the reason in why, when the words hold something a reader would stumble on.
std::optional<ReadAmount> ReadWords(std::string_view words, std::string& why);

// Whether words is made only of the word pieces the statements use, blanks included.
bool MadeOfWordPieces(std::string_view words);

}  // namespace talbreno::testing
