#pragma once

#include <string>
#include <vector>

namespace talbreno::platform {

// The characters of UTF-8 text, one code point each. Fails with an invalid-argument error
// naming the byte offset when text is not well-formed UTF-8.
std::u32string DecodeUtf8(const std::string& text);
// The same into codes, which is emptied first: a caller decoding text after text keeps one
// buffer.
void DecodeUtf8(const std::string& text, std::u32string& codes);

// The UTF-8 form of codes.
std::string EncodeUtf8(const std::u32string& codes);

}  // namespace talbreno::platform
