#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "orbalink/Orbalink.h"

// The demo database's fixed part: the files, their dictionaries, the département's texts,
// the four funds, the activities, the sectors and the changeover day.
namespace server::demo {

inline constexpr long kChangeoverDay = 12420;  // 1 January 2002

struct Fund {
  const char* code;
  const char* name;
  const char* service;
  const char* street;
  const char* postcode;
  const char* town;
  int weight;  // share of the beneficiaries, in percent
};
const std::vector<Fund>& Funds();

struct Activity {
  const char* code;
  const char* label;
  const char* title;
  int weight;
};
const std::vector<Activity>& Activities();

// Creates the files and writes every item above.
void WriteReferenceData(orbalink::Store& store);

// number on digits digits, zeros in front.
std::string Padded(std::int64_t number, std::size_t digits);
// An item's text from its attributes' values.
std::string Item(const std::map<long, std::vector<std::string>>& attributes);

}  // namespace server::demo
