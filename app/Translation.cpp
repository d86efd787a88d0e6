#include "app/Translation.h"

#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <system_error>

namespace talbreno::app {

void UseTheLocalesLanguage() {
  std::setlocale(LC_MESSAGES, "");
  // The system's own messages (strerror's) come in the locale's characters, not as "?".
  std::setlocale(LC_CTYPE, "");
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return;
  const auto catalogs = program.parent_path().parent_path() / "share" / "locale";
  bindtextdomain("talbreno", catalogs.c_str());
  bind_textdomain_codeset("talbreno", "UTF-8");
}

}  // namespace talbreno::app
