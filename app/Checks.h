#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Checks of what the user gives on the command line, made before anything is opened or
// written. Each fails with a BadInput naming the input and what was expected.
namespace talbreno::app {

// "yyyymm": six digits, the month 01 to 12, the year from 1960 to next year.
void CheckPeriod(const std::string& period);

// A code that goes into selection sentences, archive keys and the server's command line
// (fund, entity, activity): not empty, no blank (the server splits its command line at
// blanks), no double quote (it would end a quoted value of a sentence), no multi-value mark.
void CheckCode(const std::string& what, const std::string& code);

// One to four fund codes, each a valid code.
void CheckFunds(const std::vector<std::string>& funds);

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
