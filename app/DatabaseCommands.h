#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "app/Console.h"

// The administration of a database file: making one, loading items into it, writing them
// out, all as JSON lines (app/ItemJson.h).
namespace talbreno::app {

// Makes a new database holding the files a run opens, CONSTANTESPAIE and the fields the
// invoice selection names. Fails with a BadInput when path exists already; a failure half way
// leaves no file behind.
void CreateDatabase(const std::filesystem::path& path);

struct ImportCount {
  long items = 0;
  long files = 0;  // files that received items
};

// Writes every item of the JSON lines of in (blank lines skipped) in one transaction: a line
// that is wrong fails with a BadInput naming its line number in source, and then nothing at
// all is imported. Missing files are created with their dictionary; an item that exists is
// replaced. The same item twice in one import is refused. The lines are read and written one
// at a time: memory stays the same however many there are. On a terminal the progress goes
// to console.err, out of lines when that is known (0 when not).
ImportCount ImportItems(const std::filesystem::path& database, std::istream& in,
                        const std::string& source, Console& console, std::int64_t lines = 0);

struct CopyCount {
  std::int64_t items = 0;
  std::int64_t files = 0;
};

// Copies every file of the store at source (a SQLite file or a PostgreSQL address) into a
// new store at target, all or nothing: one read of the source, one transaction on the
// target. The target must not hold a store yet: a file must not exist (it is removed again
// on failure), a server's schema must hold no file. Dictionaries go first, so the target's
// indexes are kept as its items arrive. On a terminal the progress goes to console.err.
CopyCount CopyStore(const std::filesystem::path& source, const std::filesystem::path& target,
                    Console& console);

// Writes the items of one file, or of every file (dictionaries included), as JSON lines on
// console.out, files in name order and items in key order: one read of the database, one
// ordered pass, each line written as it is read, so that memory stays the same whatever the
// store's size. On a terminal, the progress goes to console.err. Returns the items written.
long ExportItems(const std::filesystem::path& database, const std::optional<std::string>& file,
                 Console& console);

}  // namespace talbreno::app
