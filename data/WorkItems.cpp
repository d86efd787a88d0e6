/*
 * Spells a login's two work item keys, and joins a selection's keys with "|" or splits them back,
 * dropping empty pieces.
 */
#include "data/WorkItems.h"

#include <algorithm>

namespace talbreno::workitems {

std::string SelectionKey(const std::string& user) {
  return "REQUETEFACTURORG" + user;
}

std::string StatementListKey(const std::string& user) {
  return "ARCHIVEBORDCAISSE" + user;
}

std::string JoinSelection(const DynamicArray& list) {
  std::string joined = list.Value(1, 1);
  for (long item = 2; item <= list.DCount(); ++item) joined += "|" + list.Value(item, 1);
  return joined;
}

std::vector<std::string> SplitSelection(const std::string& joined) {
  std::vector<std::string> keys;
  std::size_t begin = 0;
  // Looping while begin <= size also takes the piece after the last bar: "a|b" yields "a" and "b",
  // while "a|" yields only "a".
  while (begin <= joined.size()) {
    const std::size_t bar = std::min(joined.find('|', begin), joined.size());
    if (bar > begin) keys.push_back(joined.substr(begin, bar - begin));
    begin = bar + 1;
  }
  return keys;
}

}  // namespace talbreno::workitems
