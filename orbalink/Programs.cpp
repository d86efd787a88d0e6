/*
 * Splits a command line at each single space into arguments and drops the first piece, the command
 * word; "RUN A  B" gives "A", "" and "B", and an empty line gives none.
 */
#include "orbalink/Orbalink.h"

namespace orbalink {

std::vector<std::string> CommandArguments(const std::string& line) {
  std::vector<std::string> pieces;
  std::size_t begin = 0;
  while (true) {
    const std::size_t blank = line.find(' ', begin);
    pieces.push_back(line.substr(begin, blank == std::string::npos ? blank : blank - begin));
    if (blank == std::string::npos) break;
    begin = blank + 1;
  }
  pieces.erase(pieces.begin());
  return pieces;
}

}  // namespace orbalink
