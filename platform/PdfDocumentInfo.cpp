/*
 * Reads the document's date and archival level from the environment and leaves title, author,
 * subject and keywords empty for the caller to fill. An unset or empty variable keeps the default:
 * no date and PDF/A-2u. This function never chooses None.
 */
#include "platform/PdfDocumentInfo.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "base/Translation.h"
#include "platform/PrinterError.h"

namespace talbreno::platform {

PdfDocumentInfo PdfDocumentInfoFromEnvironment() {
  PdfDocumentInfo info;
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != 0) {
    const std::string_view text(epoch);
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // from_chars rejects a plus sign, trailing text and overflow. A minus sign parses but then
    // fails the negative test, so -1 is refused.
    if (error != std::errc() || end != text.data() + text.size() || seconds < 0) {
      throw PrinterError(Tr("{1} \"{2}\" is not a number of seconds since 1970",
                            {"SOURCE_DATE_EPOCH", std::string(text)}));
    }
    info.date = seconds;
  }
  if (const char* level = std::getenv("TALBRENO_PDFA"); level != nullptr && *level != 0) {
    const std::string_view text(level);
    if (text == "1b") {
      info.archival = PdfArchival::A1b;
    } else if (text != "2u") {
      throw PrinterError(
          Tr("{1} \"{2}\" is neither 2u nor 1b", {"TALBRENO_PDFA", std::string(text)}));
    }
  }
  return info;
}

}  // namespace talbreno::platform
