#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What an office sets once instead of typing every month: the database, the entity, the
// printer and the folder the statements go to. Read from the system's file, then the user's
// (which wins), then TALBRENO_DB for the database; the command line's flags win over all. A
// relative path in a file (db, output-folder) is read from that file's folder, as the office
// that wrote it meant; TALBRENO_DB and the flags are read from the current folder. A
// file that is there but cannot be read as a small text file is bad input naming it
// (app/SettingsFile.h), never taken for no file.
namespace talbreno::app {

struct Setting {
  std::string value;
  std::string origin;  // "/etc/talbreno/talbreno.conf", "TALBRENO_DB"...
};

class Settings {
 public:
  static constexpr const char* kNames[] = {"db", "entity", "printer", "output-folder",
                                           "server-timeout"};

  // The settings of this login: the files below and the environment.
  static Settings OfThisLogin();
  // The settings read from files, in order (a later one wins), then the environment's
  // database when given.
  static Settings From(const std::vector<std::filesystem::path>& files,
                       const std::optional<std::string>& databaseFromEnvironment);

  std::optional<Setting> Get(const std::string& name) const;
  // The files read, in order, and whether each was there.
  const std::vector<std::pair<std::filesystem::path, bool>>& Files() const { return files_; }

 private:
  void Read(const std::filesystem::path& file);

  std::map<std::string, Setting> values_;
  std::vector<std::pair<std::filesystem::path, bool>> files_;
};

// The system's file and the user's ($XDG_CONFIG_HOME, or ~/.config, /talbreno/talbreno.conf).
std::vector<std::filesystem::path> SettingsFiles();

}  // namespace talbreno::app
