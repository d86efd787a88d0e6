/*
 * Builds a map from Unicode character to byte for a single-byte code page by asking iconv to
 * decode each of the 256 bytes on its own. The constructor rejects names iconv lacks and encodings
 * that decode fewer than 64 upper bytes. Encode runs CheckAll before mapping, so its at() lookups
 * find every character.
 */
#include "platform/CodePage.h"

#include <iconv.h>

#include <cstdio>

#include "base/Translation.h"
#include "platform/PrinterError.h"
#include "platform/Utf8.h"

namespace talbreno::platform {
namespace {

// The character byte stands for in the code page, or 0 when it stands for none.
char32_t Decode(iconv_t converter, unsigned char byte) {
  char in[1] = {static_cast<char>(byte)};
  char32_t out[2] = {0, 0};
  char* inPointer = in;
  char* outPointer = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1, outLeft = sizeof out;
  // Resetting the conversion state first keeps one byte's result from depending on the byte
  // decoded before it.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  const std::size_t done = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  // Exactly one 4-byte UTF-32 character must come out, leaving 8 - 4 bytes of out; an error,
  // leftover input or a second character all give 0.
  if (done == static_cast<std::size_t>(-1) || inLeft != 0 || outLeft != sizeof out - 4) return 0;
  return out[0];
}

std::string Describe(char32_t code) {
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code));
  return "\"" + EncodeUtf8(std::u32string(1, code)) + "\" (" + number + ")";
}

}  // namespace

CodePage::CodePage(const std::string& name) : name_(name) {
  iconv_t converter = iconv_open("UTF-32LE", name.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    throw PrinterError(Tr("unknown code page \"{1}\"", {name}));
  }
  int upper = 0;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t code = Decode(converter, static_cast<unsigned char>(byte));
    // Byte 0 decodes to U+0000 and is kept; for any other byte, 0 means no character. When two
    // bytes decode to the same character, emplace keeps the lower byte.
    if (code == 0 && byte != 0) continue;
    bytes_.emplace(code, static_cast<char>(byte));
    upper += byte >= 0x80;
  }
  iconv_close(converter);
  // A multi-byte encoding decodes few or none of the upper bytes on their own.
  if (upper < 64) throw PrinterError(Tr("\"{1}\" is not a single-byte code page", {name}));
}

void CodePage::CheckAll(const std::u32string& codes) const {
  for (char32_t code : codes) {
    if (!Has(code)) {
      throw PrinterError(
          Tr("the character {1} has no place in code page {2}", {Describe(code), name_}));
    }
  }
}

std::string CodePage::Encode(const std::u32string& codes) const {
  CheckAll(codes);
  std::string bytes;
  bytes.reserve(codes.size());
  for (char32_t code : codes) bytes += bytes_.at(code);
  return bytes;
}

}  // namespace talbreno::platform
