#include "words/Currency.h"

#include <charconv>
#include <cmath>
#include <string>

#include "base/Error.h"
#include "base/Text.h"
#include "data/DbError.h"

namespace talbreno::words {
namespace {

// The integer part of a number in text ("12420", " 12420.5 "): what a day number may look
// like. Anything else fails with a type-mismatch error naming the text and what it was.
double IntegerPart(std::string_view text, std::string_view what) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  const std::string_view number =
      first == std::string_view::npos ? std::string_view{} : text.substr(first, last - first + 1);
  double value = 0;
  const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (number.empty() || error != std::errc{} || stop != number.data() + number.size() ||
      !std::isfinite(value)) {
    throw Error(kErrTypeMismatch, "type mismatch: " + std::string(what) + " is \"" +
                                      std::string(text) + "\", not a number");
  }
  return std::floor(value);
}

// The failures that say the day is not known, rather than that it could not be read.
bool UnknownDay(std::uint32_t number) {
  return number == kErrNoSuchFile || number == kErrNotFound || number == kErrTypeMismatch;
}

}  // namespace

std::optional<double> ChangeoverDay(Database* database) {
  if (database == nullptr) return std::nullopt;
  try {
    const std::shared_ptr<File> constants = database->OpenFile("CONSTANTESPAIE");
    const std::shared_ptr<Record> item = constants->Read("1");
    return IntegerPart(item->Value(9), "CONSTANTESPAIE item 1 attribute 9 (changeover day)");
  } catch (const Error& error) {
    if (UnknownDay(error.Number())) return std::nullopt;
    throw;
  }
}

double PeriodFirstDay(Utility& utility, std::string_view periode) {
  const std::string date = "01/" + text::Mid(periode, 5, 2) + "/" + text::Mid(periode, 1, 4);
  return IntegerPart(utility.DateToNumber(date), "the day number of " + date);
}

Currency ChooseCurrency(std::optional<double> changeoverDay, std::optional<double> periodDay) {
  if (changeoverDay && periodDay && *changeoverDay > *periodDay) return Currency::Franc;
  return Currency::Euro;
}

}  // namespace talbreno::words
