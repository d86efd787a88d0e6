#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "run/Refusal.h"

// Checks of what the user gives on the command line, made before anything is opened or
// written. Each fails with a BadInput naming the input and what was expected.
namespace talbreno::app {

// A refusal of the run library in the command line's words, in the locale's language.
std::string Worded(const run::Refusal& refusal);

// "a folder", "a device"...: what a file that is not the regular file expected is, as a
// refusal names it.
std::string KindName(std::filesystem::file_type type);

// A database file the command reads or changes: it must exist already.
void CheckExistingDatabase(const std::filesystem::path& path);

// Where a file printer writes (app/OutputCheck.cpp): "-", the standard output, or a regular
// file or a name not in use (no link, device, pipe, socket or folder) in a folder where files
// can be written, and neither the database the run reads nor a file SQLite keeps beside it.
// Unless mayReplace, a file there already is refused too: last month's statements are not
// replaced by a run that did not say so.
void CheckOutputFile(const std::filesystem::path& path, const std::filesystem::path& database = {},
                     bool mayReplace = true);

}  // namespace talbreno::app
