#include "layout/AmountFigures.h"

#include <algorithm>
#include <optional>

namespace talbreno::layout {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsDigit);
}

struct Figures {
  std::string integer;   // digits, possibly empty or with leading zeros
  std::string decimals;  // digits after ",", possibly empty
};

// Digits, then optionally "," and more digits; at least one digit in all.
std::optional<Figures> ReadFigures(std::string_view amount) {
  const std::size_t comma = amount.find(',');
  const std::string_view integer = amount.substr(0, comma);
  const std::string_view decimals =
      comma == std::string_view::npos ? std::string_view() : amount.substr(comma + 1);
  if (!AllDigits(integer) || !AllDigits(decimals)) return std::nullopt;
  if (integer.empty() && decimals.empty()) return std::nullopt;
  return Figures{std::string(integer), std::string(decimals)};
}

// Adds one to a string of digits, carrying leftwards; "99" becomes "100".
void AddOne(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

std::string_view TrimLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view("0") : digits.substr(first);
}

}  // namespace

std::string WithoutThousandsDots(std::string_view row) {
  std::string result(row);
  result.erase(std::remove(result.begin(), result.end(), '.'), result.end());
  return result;
}

std::string AmountFigures(std::string_view amount) {
  const std::size_t start = amount.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  amount.remove_prefix(start);
  const std::size_t end = amount.find_last_not_of(' ');
  const std::optional<Figures> figures = ReadFigures(amount.substr(0, end + 1));
  if (!figures) return std::string(amount);

  // Integer and two decimals as one string of digits, rounded on the third decimal.
  std::string digits = figures->integer + (figures->decimals + "00").substr(0, 2);
  if (figures->decimals.size() > 2 && figures->decimals[2] >= '5') AddOne(digits);
  const std::string_view whole = std::string_view(digits).substr(0, digits.size() - 2);
  return std::string(TrimLeadingZeros(whole)) + "," + digits.substr(digits.size() - 2);
}

}  // namespace talbreno::layout
