#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbalink/SqlConnection.h"

// Secondary indexes: for each indexed attribute of a file, one row per (value, key) in the
// table entries. They are kept by the writes themselves, inside the write's transaction, so
// that an undone write or program leaves them exactly as the items are.
namespace orbalink {

class Indexes {
 public:
  explicit Indexes(sql::Connection& connection) : connection_(connection) {}

  std::vector<long> IndexedAttributes(std::int64_t file);
  // Moves key's entries from what before held to what after holds (nothing = no item).
  void Replace(std::int64_t file, const std::string& key, std::optional<std::string_view> before,
               std::optional<std::string_view> after);
  // Makes the indexes of a file match what its dictionary declares now: builds an index
  // newly declared from the items already there, drops one no longer declared.
  void Refresh(const std::string& fileName, std::int64_t file, std::int64_t dictionary);

 private:
  void Build(std::int64_t file, long attribute);
  void Drop(std::int64_t file, long attribute);
  bool Move(std::int64_t file, long attribute, const std::string& key, std::string_view before,
            std::string_view after);
  void Enter(const char* sql, std::int64_t file, long attribute, const std::string& key,
             std::string_view body);

  sql::Connection& connection_;
};

}  // namespace orbalink
