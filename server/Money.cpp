#include "server/Money.h"

namespace server {
namespace {

constexpr std::int64_t kFrancsPerEuroTimes100000 = 655957;  // 6,55957
constexpr std::size_t kMaxDigits = 13;  // ten thousand million units: far above any amount

}  // namespace

std::string FrenchAmount(std::int64_t hundredths) {
  const bool negative = hundredths < 0;
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(hundredths)
                                     : static_cast<std::uint64_t>(hundredths);
  // Written backwards into place, then made a string once: a month's tables show every
  // figure of every row. At most a sign, 18 digits, 5 points, a comma and 2 digits.
  char text[32];
  char* const end = text + sizeof text;
  char* at = end;
  *--at = static_cast<char>('0' + magnitude % 10);
  *--at = static_cast<char>('0' + magnitude / 10 % 10);
  *--at = ',';
  magnitude /= 100;
  for (int digits = 0; digits == 0 || magnitude != 0; ++digits) {
    if (digits > 0 && digits % 3 == 0) *--at = '.';
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  if (negative) *--at = '-';
  return std::string(at, end);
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
