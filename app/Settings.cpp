#include "app/Settings.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "app/ExitCode.h"
#include "app/SettingsFile.h"
#include "app/Translation.h"
#include "orbalink/Orbalink.h"

namespace talbreno::app {
namespace {

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

bool Known(const std::string& name) {
  return std::find(std::begin(Settings::kNames), std::end(Settings::kNames), name) !=
         std::end(Settings::kNames);
}

// A path a settings file names is read from the file's folder, as an include is: the file says
// the same wherever the command is started from. Addresses of a database server, and the
// in-memory database, are no paths.
std::string FromTheFilesFolder(const std::string& name, const std::string& value,
                               const std::filesystem::path& file) {
  const bool path = name == "db" || name == "output-folder";
  if (!path || value.empty() || value == ":memory:" || orbalink::IsServerAddress(value)) {
    return value;
  }
  const std::filesystem::path named(value);
  if (named.is_absolute()) return value;
  return (file.parent_path() / named).string();
}

}  // namespace

std::vector<std::filesystem::path> SettingsFiles() {
  std::vector<std::filesystem::path> files = {"/etc/talbreno/talbreno.conf"};
  if (const auto config = Environment("XDG_CONFIG_HOME")) {
    files.push_back(std::filesystem::path(*config) / "talbreno" / "talbreno.conf");
  } else if (const auto home = Environment("HOME")) {
    files.push_back(std::filesystem::path(*home) / ".config" / "talbreno" / "talbreno.conf");
  }
  return files;
}

Settings Settings::OfThisLogin() {
  return From(SettingsFiles(), Environment("TALBRENO_DB"));
}

Settings Settings::From(const std::vector<std::filesystem::path>& files,
                        const std::optional<std::string>& databaseFromEnvironment) {
  Settings settings;
  for (const std::filesystem::path& file : files) settings.Read(file);
  if (databaseFromEnvironment) settings.values_["db"] = {*databaseFromEnvironment, "TALBRENO_DB"};
  return settings;
}

// "name = value" lines, "#" comments, as CLI11 reads its own configuration files.
void Settings::Read(const std::filesystem::path& file) {
  const std::optional<std::string> text = ReadSettingsFile(file);
  files_.emplace_back(file, text.has_value());
  if (!text) return;
  std::istringstream in(*text);
  std::vector<CLI::ConfigItem> items;
  try {
    items = CLI::ConfigINI().from_config(in);
  } catch (const CLI::ParseError& error) {
    throw BadInput(Tr("settings file {1}: {2}", {file.string(), error.what()}));
  }
  for (const CLI::ConfigItem& item : items) {
    // CLI11 marks where a [section] starts and ends with items of these names.
    if (item.name == "++" || item.name == "--") continue;
    const std::string name = item.fullname();
    if (!Known(name)) {
      throw BadInput(
          Tr("settings file {1}: unknown setting \"{2}\" (the settings are db, "
             "entity, printer, output-folder)",
             {file.string(), name}));
    }
    if (item.inputs.size() != 1) {
      throw BadInput(Tr("settings file {1}: \"{2}\" takes one value", {file.string(), name}));
    }
    values_[name] = {FromTheFilesFolder(name, item.inputs.front(), file), file.string()};
  }
}

std::optional<Setting> Settings::Get(const std::string& name) const {
  const auto found = values_.find(name);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

}  // namespace talbreno::app
