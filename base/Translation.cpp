#include "base/Translation.h"

#include <libintl.h>

#include <algorithm>
#include <vector>

namespace talbreno {
namespace {

constexpr const char* kDomain = "talbreno";

// One pass over the template: a value is put in as it stands and never read again, so a fund
// typed "{1}{2}" is printed back as typed rather than taken for the message's own marks.
std::string Replaced(const std::string& text, std::initializer_list<std::string> values) {
  const std::vector<std::string> byNumber(values);
  std::string replaced;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    const std::size_t close = open == std::string::npos ? open : text.find('}', open);
    if (close == std::string::npos) break;
    replaced.append(text, at, open - at);
    const std::string mark = text.substr(open + 1, close - open - 1);
    const bool numbered = !mark.empty() && mark.size() < 3 &&
                          mark.find_first_not_of("0123456789") == std::string::npos;
    const std::size_t number = numbered ? std::stoul(mark) : 0;
    if (number >= 1 && number <= byNumber.size()) {
      replaced += byNumber[number - 1];
      at = close + 1;
    } else {
      replaced += '{';
      at = open + 1;
    }
  }
  replaced.append(text, std::min(at, text.size()), std::string::npos);
  return replaced;
}

}  // namespace

const char* Tr(const char* english) {
  return dgettext(kDomain, english);
}

std::string Tr(const char* english, std::initializer_list<std::string> values) {
  return Replaced(Tr(english), values);
}

std::string TrCount(const char* singular, const char* plural, long count) {
  return TrCount(singular, plural, count, {std::to_string(count)});
}

std::string TrCount(const char* singular, const char* plural, long count,
                    std::initializer_list<std::string> values) {
  const auto n = static_cast<unsigned long>(count < 0 ? -count : count);
  return Replaced(dngettext(kDomain, singular, plural, n), values);
}

}  // namespace talbreno
