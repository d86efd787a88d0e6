#include "server/Money.h"

namespace server {
namespace {

constexpr std::int64_t kFrancsPerEuroTimes100000 = 655957;  // 6,55957
constexpr std::size_t kMaxDigits = 13;  // ten thousand million units: far above any amount

std::string Grouped(std::int64_t whole) {
  std::string digits = std::to_string(whole);
  std::string grouped;
  const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  grouped = digits.substr(0, lead);
  for (std::size_t at = lead; at < digits.size(); at += 3) grouped += "." + digits.substr(at, 3);
  return grouped;
}

}  // namespace

std::string FrenchAmount(std::int64_t hundredths) {
  const bool negative = hundredths < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(hundredths)
                                           : static_cast<std::uint64_t>(hundredths);
  const std::uint64_t cents = magnitude % 100;
  std::string text = Grouped(static_cast<std::int64_t>(magnitude / 100)) + ",";
  text += static_cast<char>('0' + cents / 10);
  text += static_cast<char>('0' + cents % 10);
  return negative ? "-" + text : text;
}

std::int64_t MulDivRounded(std::int64_t a, std::int64_t b, std::int64_t divisor) {
  // Amounts stay below 10^15 hundredths and factors below 10^6: the product fits in 64 bits.
  const std::int64_t product = a * b;
  const bool negative = (product < 0) != (divisor < 0);
  const std::int64_t numerator = product < 0 ? -product : product;
  const std::int64_t denominator = divisor < 0 ? -divisor : divisor;
  std::int64_t quotient = numerator / denominator;
  if (2 * (numerator % denominator) >= denominator) ++quotient;
  return negative ? -quotient : quotient;
}

std::int64_t FrancsToEuroCents(std::int64_t francCents) {
  return MulDivRounded(francCents, 100000, kFrancsPerEuroTimes100000);
}

std::optional<std::int64_t> ParseHundredths(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace server
