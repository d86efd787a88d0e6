#include "orbalink/Names.h"

#include "data/DbError.h"

namespace orbalink {

void RequireName(const char* what, const std::string& name) {
  if (name.empty()) {
    throw talbreno::DbError(talbreno::kErrBadName, std::string(what) + " is empty");
  }
  for (unsigned char byte : name) {
    if (byte >= 0xFC && byte <= 0xFE) {
      throw talbreno::DbError(talbreno::kErrBadName,
                              std::string(what) + " \"" + name +
                                  "\" holds a mark byte (attribute, value or subvalue mark)");
    }
  }
}

}  // namespace orbalink
