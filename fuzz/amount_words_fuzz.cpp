#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Error.h"
#include "fuzz/FuzzCheck.h"
#include "tests/words/AmountReader.h"
#include "words/AmountWords.h"

// Any bytes as an amount in figures. An amount of digits, with "," and two cents digits or
// without, and up to nine significant integer digits, is written in words that a reader turns
// back into the same amount, in the currency asked, the words agreeing with the number; every
// other text is refused as an invalid argument.
namespace {

using talbreno::fuzz::Require;
using talbreno::words::Currency;

bool Digits(const std::string& text) {
  return text.find_first_not_of("0123456789") == std::string::npos;
}

// What the amount is, read by hand: nothing when it is not one the words may be written for.
struct Figures {
  long long integer = 0;
  int cents = 0;
};

std::optional<Figures> Expected(const std::string& amount) {
  const std::size_t comma = amount.find(',');
  const std::string integer = amount.substr(0, comma);
  const std::string cents = comma == std::string::npos ? "" : amount.substr(comma + 1);
  if (!Digits(integer) || !Digits(cents)) return std::nullopt;
  if (comma != std::string::npos && cents.size() != 2) return std::nullopt;
  const std::size_t first = integer.find_first_not_of('0');
  const std::string significant = first == std::string::npos ? "" : integer.substr(first);
  if (significant.size() > talbreno::words::kMaxIntegerDigits) return std::nullopt;
  return Figures{significant.empty() ? 0 : std::stoll(significant),
                 cents.empty() ? 0 : std::stoi(cents)};
}

void Check(const std::string& amount, Currency currency) {
  const std::optional<Figures> expected = Expected(amount);
  std::string words;
  try {
    words = talbreno::words::AmountInWords(amount, currency);
  } catch (const talbreno::Error& refused) {
    Require(!expected && refused.Number() == talbreno::kErrInvalidArgument,
            "\"" + amount + "\" refused: " + refused.what());
    return;
  }
  Require(expected.has_value(), "\"" + amount + "\" written in words: " + words);
  Require(talbreno::testing::MadeOfWordPieces(words), "words not made of the pieces: " + words);
  std::string why;
  const auto read = talbreno::testing::ReadWords(words, why);
  Require(read.has_value(), "\"" + words + "\" cannot be read back: " + why);
  Require(read->integer == expected->integer && read->cents == expected->cents,
          "\"" + words + "\" reads back as another amount than \"" + amount + "\"");
  const bool singular = expected->integer <= 1;
  const std::string unit = currency == Currency::Euro ? "euro" : "franc";
  Require(read->currencyWord == (singular ? unit : unit + "s"), "currency word: " + words);
  const std::string centimes = expected->cents == 0   ? ""
                               : expected->cents == 1 ? "centime"
                                                      : "centimes";
  Require(read->centimesWord == centimes, "centimes word: " + words);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string amount(reinterpret_cast<const char*>(data), size);
  Check(amount, Currency::Euro);
  Check(amount, Currency::Franc);
  return 0;
}
