#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/DynamicArray.h"

namespace talbreno {

// An archive key: the entity, the activity and the fund codes run together, the period
// ("yyyymm") and the statement number on six digits, with no separators. The codes cannot be
// told apart from the key alone; the run that reads it knows its entity and funds.
struct ArchiveKey {
  std::string codes;   // entity, activity and fund
  std::string period;  // "yyyymm"
  std::string number;  // six digits

  // The parts of key; nothing when it does not end in a period and a number.
  static std::optional<ArchiveKey> Split(const std::string& key);
  // The activity of a key of entity and fund, when its codes are made of them.
  std::optional<std::string> ActivityOf(const std::string& entity, const std::string& fund) const;
};

// Which archived statements a run may print: a key matches when it is made of the run's
// entity, one of its funds and its period, and of its activity when one is given (without
// one, any activity but none).
struct StatementKeyFilter {
  std::string entity;
  std::string activity;
  std::vector<std::string> funds;  // empty codes name no fund
  std::string period;

  bool Matches(const std::string& key) const;
  // Whether an archived record is of the run, by the codes it names itself: a key alone
  // cannot tell entity "5" with activity "5AM" from entity "55" with "AM". A record that does
  // not name itself is left to its key.
  bool MatchesRecord(const DynamicArray& record) const;
};

// The statement number that ends a key: its last six characters.
std::string StatementNumberOf(const std::string& key);

}  // namespace talbreno
