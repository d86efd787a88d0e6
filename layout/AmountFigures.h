#pragma once

#include <string>
#include <string_view>

// The grand total of a statement travels as text in French notation ("12.345,60"). Before it
// is written out in words it is brought to the "###0.00" form the words expect: no thousands
// dots, at least one integer digit, "," and exactly two decimals.
namespace talbreno::layout {

// row without its "." characters: the archive separates thousands with them.
std::string WithoutThousandsDots(std::string_view row);

// amount, blanks before it dropped, as "###0.00" with a "," separator: "0012345,6" gives
// "12345,60", ",5" gives "0,50", "1,005" gives "1,01" (halves round up, away from zero).
// The rounding works on the decimal digits themselves, never through a binary fraction that
// would turn a ,xx5 the wrong way. Blanks may follow the number. Text that is not digits
// with an optional "," and decimals is handed back as it stands, blanks before it dropped:
// the words then come out blank rather than stating a misread sum.
std::string AmountFigures(std::string_view amount);

}  // namespace talbreno::layout
