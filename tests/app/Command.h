#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/platform/Scratch.h"

namespace talbreno::testing {

// What a run of the built talbreno binary gave.
struct CommandResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// text as one word of a shell command line.
inline std::string ShellWord(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs the talbreno binary in folder with args, input as its standard input (not a
// terminal), and keeps its exit code and both streams. launcher, when given, is a command
// line that runs the binary and its arguments, which follow it.
inline CommandResult RunTalbreno(const std::filesystem::path& folder,
                                 const std::vector<std::string>& args,
                                 const std::string& input = "", const std::string& launcher = "") {
  { std::ofstream(folder / ".stdin", std::ios::binary) << input; }
  // The settings are the folder's own (.config/talbreno/talbreno.conf, none unless a test
  // writes one), never the login's; nor does the login's TALBRENO_DB reach the command. The
  // messages are English whatever the login's locale; a launcher may set another.
  std::string command = "cd " + ShellWord(folder.string()) +
                        " && unset TALBRENO_DB LANGUAGE && export XDG_CONFIG_HOME=.config "
                        "LC_ALL=C.UTF-8 && " +
                        launcher + " " + ShellWord(TALBRENO_COMMAND);
  for (const std::string& arg : args) command += " " + ShellWord(arg);
  command += " <.stdin >.stdout 2>.stderr";
  const int status = std::system(command.c_str());
  CommandResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadAll(folder / ".stdout");
  result.err = ReadAll(folder / ".stderr");
  for (const char* name : {".stdin", ".stdout", ".stderr"}) std::filesystem::remove(folder / name);
  return result;
}

// The command a failed or stopped run gives to print its statements, on the line after
// "... with:"; "" when it gives none.
inline std::string RecoveryCommand(const std::string& said) {
  std::smatch found;
  if (!std::regex_search(said, found, std::regex("with:\n  (talbreno [^\n]*)\n"))) return "";
  return found[1];
}

// The files of folder, by name.
inline std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace talbreno::testing
