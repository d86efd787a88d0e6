#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Runs the talbreno binary in folder with args, input as its standard input (not a
// terminal), and keeps its exit code and both streams.
inline CommandResult RunTalbreno(const std::filesystem::path& folder,
                                 const std::vector<std::string>& args,
                                 const std::string& input = "") {
  const auto quoted = [](const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  };
  { std::ofstream(folder / ".stdin", std::ios::binary) << input; }
  std::string command = "cd " + quoted(folder.string()) + " && " + quoted(TALBRENO_COMMAND);
  for (const std::string& arg : args) command += " " + quoted(arg);
  command += " <.stdin >.stdout 2>.stderr";
  const int status = std::system(command.c_str());
  CommandResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadAll(folder / ".stdout");
  result.err = ReadAll(folder / ".stderr");
  for (const char* name : {".stdin", ".stdout", ".stderr"}) std::filesystem::remove(folder / name);
  return result;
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
