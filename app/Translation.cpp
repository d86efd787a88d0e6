#include "app/Translation.h"

#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <system_error>

namespace talbreno::app {
namespace {

constexpr const char* kDomain = "talbreno";

std::string Replaced(std::string text, std::initializer_list<std::string> values) {
  int number = 1;
  for (const std::string& value : values) {
    const std::string mark = "{" + std::to_string(number++) + "}";
    for (auto at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size())) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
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
