#include "base/Text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "base/Error.h"
#include "base/Int16.h"

namespace talbreno::text {
namespace {

bool IsContinuationByte(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Byte offset of the character at 0-based character index, or text.size() past the end.
std::size_t ByteOffset(std::string_view text, std::size_t characterIndex) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsContinuationByte(text[i])) continue;
    if (characters == characterIndex) return i;
    ++characters;
  }
  return text.size();
}

void RequireNonNegative(long long n, const char* what) {
  if (n < 0) {
    throw Error(kErrInvalidArgument, std::string(what) + ": negative count " + std::to_string(n));
  }
}

// Two-byte UTF-8 sequences of the lower-case letters that upper-case inside the same block.
bool UpperCaseTwoByte(unsigned char lead, unsigned char& trail, unsigned char& newLead) {
  const unsigned codePoint = ((lead & 0x1Fu) << 6) | (trail & 0x3Fu);
  unsigned upper = codePoint;
  if (codePoint >= 0xE0 && codePoint <= 0xFE && codePoint != 0xF7) upper = codePoint - 0x20;
  if (codePoint == 0x153) upper = 0x152;  // œ
  if (codePoint == 0xFF) upper = 0x178;   // ÿ
  if (upper == codePoint) return false;
  newLead = static_cast<unsigned char>(0xC0 | (upper >> 6));
  trail = static_cast<unsigned char>(0x80 | (upper & 0x3F));
  return true;
}

}  // namespace

// Eight bytes at a time: laying out a month's statements measures every cell of every table
// several times over. A continuation byte is 10xxxxxx, its top bit set and the next clear.
std::size_t Len(std::string_view text) {
  constexpr std::uint64_t kTopBits = 0x8080808080808080ULL;
  // One bit a continuation byte, at the bottom of its byte, summed into the top byte by a
  // multiplication: std::popcount is a library call on a processor not known to count bits.
  const auto continuationsIn = [](std::uint64_t word) {
    const std::uint64_t ones = (word & ~(word << 1) & kTopBits) >> 7;
    return static_cast<std::size_t>((ones * 0x0101010101010101ULL) >> 56);
  };
  constexpr bool kLittleEndian = std::endian::native == std::endian::little;
  const std::size_t size = text.size();
  std::size_t continuations = 0;
  if (size < 4) {
    // Most table cells are this short or a little longer: no loop for them.
    for (std::size_t at = 0; at < size; ++at) {
      continuations += (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80 ? 1 : 0;
    }
    return size - continuations;
  }
  if (size < 8) {
    // The first four bytes and the last four, those the first counted shifted out.
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::memcpy(&first, text.data(), 4);
    std::memcpy(&last, text.data() + size - 4, 4);
    const std::size_t counted = 8 - size;
    const std::uint64_t rest = kLittleEndian
                                   ? std::uint64_t{last} >> (8 * counted)
                                   : (std::uint64_t{last} << (8 * counted)) & 0xFFFFFFFFULL;
    return size - continuationsIn(first) - continuationsIn(rest);
  }
  std::uint64_t word = 0;
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    std::memcpy(&word, text.data() + at, 8);
    continuations += continuationsIn(word);
  }
  if (at < size) {
    // The last eight bytes, less those counted already: on a little-endian machine the first
    // bytes are the word's lowest, shifted out; the zeros shifted in are no continuations.
    std::memcpy(&word, text.data() + size - 8, 8);
    const std::size_t counted = 8 - (size - at);
    word = kLittleEndian ? word >> (8 * counted) : word << (8 * counted);
    continuations += continuationsIn(word);
  }
  return size - continuations;
}

std::string Space(long long n) {
  RequireNonNegative(n, "Space");
  return std::string(static_cast<std::size_t>(n), ' ');
}

std::string Repeat(long long n, std::string_view character) {
  RequireNonNegative(n, "Repeat");
  if (character.empty()) throw Error(kErrInvalidArgument, "Repeat: empty character");
  const std::string_view first = character.substr(0, ByteOffset(character, 1));
  std::string result;
  result.reserve(first.size() * static_cast<std::size_t>(n));
  for (long long i = 0; i < n; ++i) result += first;
  return result;
}

std::string Mid(std::string_view text, long long start, std::size_t length) {
  if (start < 1) {
    throw Error(kErrInvalidArgument,
                "Mid: start position " + std::to_string(start) + " is before the first character");
  }
  const std::size_t from = ByteOffset(text, static_cast<std::size_t>(start - 1));
  const std::string_view rest = text.substr(from);
  return std::string(rest.substr(0, length == kToEnd ? rest.size() : ByteOffset(rest, length)));
}

std::string Left(std::string_view text, long long length) {
  RequireNonNegative(length, "Left");
  return Mid(text, 1, static_cast<std::size_t>(length));
}

std::size_t InStr(std::string_view text, std::string_view find) {
  const std::size_t at = text.find(find);
  return at == std::string_view::npos ? 0 : Len(text.substr(0, at)) + 1;
}

std::string UCase(std::string_view text) {
  std::string result(text);
  for (std::size_t i = 0; i < result.size(); ++i) {
    auto byte = static_cast<unsigned char>(result[i]);
    if (byte >= 'a' && byte <= 'z') {
      result[i] = static_cast<char>(byte - 'a' + 'A');
    } else if ((byte & 0xE0) == 0xC0 && i + 1 < result.size()) {
      auto trail = static_cast<unsigned char>(result[i + 1]);
      unsigned char lead = byte;
      if (UpperCaseTwoByte(byte, trail, lead)) {
        result[i] = static_cast<char>(lead);
        result[i + 1] = static_cast<char>(trail);
      }
      ++i;
    }
  }
  return result;
}

std::int16_t ToInt16(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  const std::string_view digits =
      first == std::string_view::npos ? std::string_view{} : text.substr(first, last - first + 1);
  long long value = 0;
  const char* begin = digits.data();
  const char* end = digits.data() + digits.size();
  if (digits.size() > 1 && *begin == '+' && begin[1] != '-') ++begin;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (digits.empty() || error != std::errc{} || stop != end) {
    throw Error(kErrTypeMismatch,
                "type mismatch: \"" + std::string(text) + "\" is not a whole number");
  }
  return Int16(value);
}

}  // namespace talbreno::text
