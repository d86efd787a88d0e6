#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// An amount in figures, "1234,56", written out in French words: "un", " mille ", " euros ",
// "et "... pieces appended one after the other (see WordPieces.h for why the blanks stay).
namespace talbreno::words {

enum class Currency { Euro, Franc };

// The longest integer part written out: up to 999 999 999. The statements' totals stay far
// below; past this the French words would need "milliard", which statements never print.
inline constexpr std::size_t kMaxIntegerDigits = 9;

// The two parts of an amount text: integer digits, then optionally "," and two cents digits.
struct AmountText {
  std::string_view integerDigits;
  std::optional<std::string_view> cents;
};

// Splits montant. An integer part may be empty (it reads as 0) and may hold leading zeros.
// Anything else (a sign, blanks, a "." separator, cents of other than two digits, more than
// kMaxIntegerDigits significant digits) fails with an invalid-argument error naming the text:
// words for a misread amount must never reach a payment statement.
AmountText SplitAmount(std::string_view montant);

// Left-pads the integer part of montant with "0" to seven digits, so that its digits stand at
// positions 1 to 7 and its "," at position 8, as callers of the words expect.
void PadIntegerPart(std::string& montant);

// The words of the integer part, before the currency: "" for 0.
std::string IntegerWords(std::string_view digits);

// " euro " (or " franc ") after exactly "zéro " or "un"; " euros " (" francs ") otherwise.
std::string_view CurrencyWord(std::string_view integerWords, Currency currency);

// "et " and the words of two cents digits "01" to "99".
std::string CentsWords(std::string_view cents);

// The whole wording of montant, as printed on the statement's amount-in-words line.
std::string AmountInWords(std::string_view montant, Currency currency);

}  // namespace talbreno::words
