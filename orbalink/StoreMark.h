#pragma once

#include <cstdint>
#include <string>

// How the store tells its own SQLite files from any other file before it opens one: another
// application's database must not be changed by being opened here.
namespace orbalink {

// Written into the SQLite header's application id (PRAGMA application_id) of every store
// when it is made: "TBLN" in ASCII, which a hex dump of the header shows at offset 68.
inline constexpr std::uint32_t kApplicationId = 0x54424C4E;

enum class StoreFile {
  kNone,      // missing or empty: a new store is made there
  kMarked,    // carries kApplicationId
  kUnmarked,  // made before stores were marked: no application id, but the store's tables
};

// What is at path, found by reading it without changing a byte or making a file beside it.
// Fails with kErrNotADatabase, naming the file and why, for anything that is not a store.
StoreFile Recognise(const std::string& path);

// Fails with kErrNotADatabase, naming the file at path (one Recognise found to hold no store:
// missing, empty, or not a file) and saying it was left as it was.
[[noreturn]] void RefuseWithoutStore(const std::string& path);

}  // namespace orbalink
