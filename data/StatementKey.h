#pragma once

#include <string>
#include <vector>

namespace talbreno {

// Which archived statements a run may print. An archive key is the entity, the activity,
// the fund and the period ("yyyymm") followed by the statement number on six digits, with
// no separators; a key matches when it is made of the run's entity, one of its funds and its
// period, and of its activity when one is given (an empty activity matches any).
struct StatementKeyFilter {
  std::string entity;
  std::string activity;
  std::vector<std::string> funds;  // empty codes name no fund
  std::string period;

  bool Matches(const std::string& key) const;
};

// The statement number that ends a key matched above: its last six characters.
std::string StatementNumberOf(const std::string& key);

}  // namespace talbreno
