#pragma once

#include <string>
#include <string_view>

// The French word pieces of the amounts printed on the statements. Every piece keeps its
// blanks exactly: the words are built by plain concatenation and printed as they stand, so
// the doubled blanks ("dix  euros") and leading blanks (" mille  euros ") are part of the
// printed output that archived statements show. Digits are the characters '0' to '9'.
namespace talbreno::words {

// "un" to "neuf", without a trailing blank; "" for '0'.
std::string_view UnitWord(char digit);

// The words of the two digits tens and units: "dix ", "douze", "vingt un", "soixante-onze",
// "quatre-vingts ", "quatre-vingt un", "quatre-vingt-dix-neuf"; "" for "00".
std::string TensAndUnits(char tens, char units);

// The hundreds piece of a three-digit group: "" for a hundreds digit '0', "cent " for '1',
// otherwise the unit word then " cents " when the group ends in "00", " cent " when not.
std::string Hundreds(char hundreds, char tens, char units);

}  // namespace talbreno::words
