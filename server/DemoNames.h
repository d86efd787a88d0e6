#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The words the demo database is made of: French surnames and first names, the
// département's towns, the providers' kinds. Picked by a seeded generator so that the same
// seed always gives the same database, whatever the standard library.
namespace server::demo {

// splitmix64: small, fast, and the same sequence on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // 0 to count - 1.
  std::uint64_t Below(std::uint64_t count) { return Next() % count; }
  // low to high, both included.
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(high - low + 1)));
  }

 private:
  std::uint64_t state_;
};

const std::vector<std::string>& Surnames();
const std::vector<std::string>& WomenFirstNames();
const std::vector<std::string>& MenFirstNames();
const std::vector<std::string>& Streets();

struct Town {
  const char* name;
  const char* postcode;
  const char* sector;  // SECTEUR key
};
const std::vector<Town>& Towns();

struct Sector {
  const char* key;
  const char* label;
};
const std::vector<Sector>& Sectors();

// What a provider's name starts with, whole and as a statement's narrow column shows it.
struct ProviderKind {
  const char* name;
  const char* abbreviation;
};
const std::vector<ProviderKind>& ProviderKinds();

}  // namespace server::demo
