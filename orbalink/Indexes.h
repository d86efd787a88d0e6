#pragma once

#include <cstddef>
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

// An entry holds the first kIndexedBytes bytes of its value: a server's index entry holds some
// 2,700 bytes at most, key included, and both stores keep the same entries so that they take
// the same items. A value longer than that is found all the same: the planner cuts its bounds
// there too (orbalink/Plan.cpp), and the selection checks every item found against the whole
// value.
inline constexpr std::size_t kIndexedBytes = 1024;

inline std::string_view IndexedPart(std::string_view value) {
  return value.substr(0, kIndexedBytes);
}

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
