/*
 * Writes a Montant amount (digits, optionally a comma and two cents digits) as the French words
 * printed on statements. AmountInWords validates and splits the text, then reads the integer part
 * as three-digit groups of millions, thousands and units using the hundreds and tens helpers. It
 * adds "zéro " when the groups wrote only blanks or nothing. It then picks a singular or plural
 * currency word from the integer words and appends the cents unless they are "00". PadIntegerPart
 * is separate and only left-pads Montant's integer part with zeros.
 */
#include "words/AmountWords.h"

#include <algorithm>

#include "base/Error.h"
#include "base/Translation.h"
#include "words/WordPieces.h"

namespace talbreno::words {
namespace {

// Montant is padded to at least seven integer digits; longer integer parts are left as they are.
constexpr std::size_t kPaddedIntegerDigits = 7;

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Each rejection raises kErrInvalidArgument, with the amount and the reason in the message.
[[noreturn]] void RejectAmount(std::string_view montant, const std::string& why) {
  throw Error(kErrInvalidArgument, Tr("amount \"{1}\" cannot be written in words: {2} (expected "
                                      "digits, \",\" and two cents digits)",
                                      {std::string(montant), why}));
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  // All zeros, or empty text, give an empty view, so "0" and "000" have no significant digits.
  return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

// A three-digit group read as a number of its own: hundreds, then tens and units.
std::string GroupWords(std::string_view group) {
  return Hundreds(group[0], group[1], group[2]) + TensAndUnits(group[1], group[2]);
}

// One thousand is " mille ", not "un mille": a group "001" writes only the large unit.
std::string ThousandsWords(std::string_view group) {
  // Compared on the zero-padded group, so only exactly one in the group takes this form; "101"
  // writes the group's words and then " mille ".
  if (group == "001") return " mille ";
  return GroupWords(group) + " mille ";
}

std::string MillionsWords(std::string_view group) {
  if (group == "001") return "un million ";
  return GroupWords(group) + " millions ";
}

bool BlankOnly(std::string_view text) {
  return text.find_first_not_of(' ') == text.npos;
}

}  // namespace

AmountText SplitAmount(std::string_view montant) {
  const std::size_t comma = montant.find(',');
  AmountText amount{montant.substr(0, comma), std::nullopt};
  if (comma != std::string_view::npos) {
    amount.cents = montant.substr(comma + 1);
    // A comma followed by anything but exactly two digits is rejected, for example "12," or
    // "12,5". With no comma at all there are no cents.
    if (amount.cents->size() != 2 || !AllDigits(*amount.cents)) {
      RejectAmount(montant, Tr("the cents are not two digits"));
    }
  }
  if (!AllDigits(amount.integerDigits)) RejectAmount(montant, Tr("the units are not all digits"));
  // An empty integer part passes AllDigits, since all_of is true on empty text, and later reads as
  // zero. Leading zeros do not count toward the limit.
  if (WithoutLeadingZeros(amount.integerDigits).size() > kMaxIntegerDigits) {
    RejectAmount(montant, TrCount("more than {1} integer digit", "more than {1} integer digits",
                                  static_cast<long>(kMaxIntegerDigits)));
  }
  return amount;
}

void PadIntegerPart(std::string& montant) {
  // min covers a montant with no comma, where find gives npos; "12,00" gets five zeros.
  const std::size_t integerDigits = std::min(montant.find(','), montant.size());
  if (integerDigits < kPaddedIntegerDigits) {
    montant.insert(0, kPaddedIntegerDigits - integerDigits, '0');
  }
}

std::string IntegerWords(std::string_view digits) {
  const std::string_view significant = WithoutLeadingZeros(digits);
  // Pads to kMaxIntegerDigits so the three substr calls read nine digits: "1234567" becomes
  // "001234567", read as 001, 234 and 567.
  std::string padded(kMaxIntegerDigits - significant.size(), '0');
  padded += significant;
  const std::string_view millions = std::string_view(padded).substr(0, 3);
  const std::string_view thousands = std::string_view(padded).substr(3, 3);
  const std::string_view units = std::string_view(padded).substr(6, 3);

  std::string words;
  // Zero millions or thousands write nothing. The units group is always passed on, even "000", and
  // AmountInWords then supplies "zéro " if the result is blank.
  if (millions != "000") words += MillionsWords(millions);
  if (thousands != "000") words += ThousandsWords(thousands);
  words += GroupWords(units);
  return words;
}

std::string_view CurrencyWord(std::string_view integerWords, Currency currency) {
  // Singular only for the exact text "zéro " added for zero, or "un"; any other integer words take
  // the plural.
  const bool singular = integerWords == "zéro " || integerWords == "un";
  if (currency == Currency::Franc) return singular ? " franc " : " francs ";
  return singular ? " euro " : " euros ";
}

std::string CentsWords(std::string_view cents) {
  std::string words = "et ";
  // A leading zero writes the single unit word, and "centime" agrees in number with it. Otherwise
  // the tens helper writes the value and "centimes" is always plural.
  if (cents[0] == '0') {
    words += UnitWord(cents[1]);
    words += cents[1] == '1' ? " centime " : " centimes ";
  } else {
    words += TensAndUnits(cents[0], cents[1]);
    words += " centimes";
  }
  return words;
}

std::string AmountInWords(std::string_view montant, Currency currency) {
  const AmountText amount = SplitAmount(montant);
  std::string words = IntegerWords(amount.integerDigits);
  if (BlankOnly(words)) words += "zéro ";
  words += CurrencyWord(words, currency);
  // Without a comma, or with "00", no cents words are written.
  if (amount.cents && *amount.cents != "00") words += CentsWords(*amount.cents);
  return words;
}

}  // namespace talbreno::words
