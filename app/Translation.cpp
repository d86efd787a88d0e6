#include "app/Translation.h"

#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <system_error>
#include <vector>

namespace talbreno::app {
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

void UseTheLocalesLanguage() {
  std::setlocale(LC_MESSAGES, "");
  // The system's own messages (strerror's) come in the locale's characters, not as "?".
  std::setlocale(LC_CTYPE, "");
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return;
  const auto catalogs = program.parent_path().parent_path() / "share" / "locale";
  bindtextdomain(kDomain, catalogs.c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
}

const char* Tr(const char* english) {
  return dgettext(kDomain, english);
}

std::string Tr(const char* english, std::initializer_list<std::string> values) {
  return Replaced(Tr(english), values);
}

std::string TrCount(const char* singular, const char* plural, long count) {
  const char* form = dngettext(kDomain, singular, plural, static_cast<unsigned long>(count));
  return Replaced(form, {std::to_string(count)});
}

}  // namespace talbreno::app
