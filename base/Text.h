#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Text helpers that count characters, not bytes: the statements are laid out in columns of a
// fixed-pitch font, and "é" takes one column although UTF-8 spells it in two bytes. Positions
// are 1-based, as the layout describes its columns.
namespace talbreno::text {

inline constexpr std::size_t kToEnd = static_cast<std::size_t>(-1);

// Number of characters (UTF-8 sequences) in text.
std::size_t Len(std::string_view text);

// n blanks. A negative n is an error: a layout whose text is wider than its column must fail
// rather than print a shifted line.
std::string Space(long long n);

// n times the first character of character.
std::string Repeat(long long n, std::string_view character);

// Up to length characters of text from character position start (1-based).
std::string Mid(std::string_view text, long long start, std::size_t length = kToEnd);
std::string Left(std::string_view text, long long length);

// 1-based character position of the first occurrence of find in text, 0 when absent.
std::size_t InStr(std::string_view text, std::string_view find);

// Upper case for the letters a French text holds: ASCII, the Latin-1 accented letters
// ("é" -> "É"), "œ" and "ÿ". Other characters are left as they are.
std::string UCase(std::string_view text);

// A whole number in text, blanks around it allowed; anything else is a type-mismatch error.
std::int16_t ToInt16(std::string_view text);

}  // namespace talbreno::text
