#include "orbalink/StoreMark.h"

#include <sqlite3.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "base/Translation.h"
#include "data/DbError.h"

namespace orbalink {
namespace {

// A SQLite file begins with a 100-byte header: the magic text, then fields at fixed places.
constexpr std::size_t kHeaderSize = 100;
constexpr std::string_view kMagic{"SQLite format 3\0", 16};
constexpr std::size_t kApplicationIdOffset = 68;

[[noreturn]] void NotOurs(const std::string& path, const std::string& why) {
  throw talbreno::DbError(
      talbreno::kErrNotADatabase,
      talbreno::Tr("'{1}' is not a Talbreno database: {2}; it was left as it was", {path, why}));
}

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

std::string Hex(std::uint32_t value) {
  std::array<char, 11> text{};
  std::snprintf(text.data(), text.size(), "0x%08X", value);
  return text.data();
}

// A file name as a URI path: every byte but the unreserved ones percent-encoded.
std::string UriPath(const std::string& path) {
  const std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
  std::string uri;
  for (const char c : absolute) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || std::string_view("/-._~").find(c) != std::string_view::npos) {
      uri += c;
    } else {
      std::array<char, 4> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "%%%02X", byte);
      uri += escaped.data();
    }
  }
  return uri;
}

// Whether the file holds the four tables of a store. It is read as immutable: SQLite then
// takes no lock, reads no log and makes no -wal or -shm file beside it.
bool HasStoreTables(const std::string& path) {
  sqlite3* db = nullptr;
  const std::string uri = "file:" + UriPath(path) + "?immutable=1";
  const int opened =
      sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(db, sqlite3_close);
  if (opened != SQLITE_OK) return false;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                         "('files', 'items', 'indexes', 'entries')",
                         -1, &statement, nullptr) != SQLITE_OK) {
    return false;
  }
  const bool all = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) == 4;
  sqlite3_finalize(statement);
  return all;
}

}  // namespace

void RefuseWithoutStore(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) NotOurs(path, "it does not exist");
  if (!std::filesystem::is_regular_file(path, error)) NotOurs(path, "it is not a file");
  NotOurs(path, "it is empty, with no store in it");
}

StoreFile Recognise(const std::string& path) {
  if (path == ":memory:") return StoreFile::kNone;
  std::error_code error;
  // Anything but a file (a folder, nothing at all) is left to SQLite, which makes the file or
  // says why it cannot.
  if (!std::filesystem::is_regular_file(path, error)) return StoreFile::kNone;
  if (std::filesystem::file_size(path, error) == 0 && !error) return StoreFile::kNone;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw talbreno::DbError(talbreno::kErrStorage,
                            talbreno::Tr("the database '{1}' cannot be read", {path}));
  }
  std::string header(kHeaderSize, '\0');
  in.read(header.data(), static_cast<std::streamsize>(header.size()));
  if (in.gcount() != static_cast<std::streamsize>(kHeaderSize) ||
      header.compare(0, kMagic.size(), kMagic) != 0) {
    NotOurs(path, talbreno::Tr("it is not a SQLite database"));
  }
  const std::uint32_t application = BigEndian(header, kApplicationIdOffset);
  if (application == kApplicationId) return StoreFile::kMarked;
  if (application != 0) {
    NotOurs(path, talbreno::Tr("it is another application's SQLite database (application id {1})",
                               {Hex(application)}));
  }
  if (!HasStoreTables(path)) {
    NotOurs(path, talbreno::Tr("it is a SQLite database without the store's tables"));
  }
  return StoreFile::kUnmarked;
}

}  // namespace orbalink
