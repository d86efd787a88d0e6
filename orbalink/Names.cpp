/*
 * Checks names before they are used. An empty name, or one holding a byte from 0xFC to 0xFE, fails
 * with kErrBadName. A key to be written also fails when it is longer than kMaxKeyBytes.
 */
#include "orbalink/Names.h"

#include "data/DbError.h"

namespace orbalink {

void RequireName(const char* what, const std::string& name) {
  if (name.empty()) {
    throw talbreno::DbError(talbreno::kErrBadName, std::string(what) + " is empty");
  }
  for (unsigned char byte : name) {
    // Each byte of the name is tested, whatever its position.
    if (byte >= 0xFC && byte <= 0xFE) {
      throw talbreno::DbError(talbreno::kErrBadName,
                              std::string(what) + " \"" + name +
                                  "\" holds a mark byte (attribute, value or subvalue mark)");
    }
  }
}

void RequireKeyToWrite(const std::string& key) {
  RequireName("item key", key);
  if (key.size() <= kMaxKeyBytes) return;
  // The message shows only the first 20 bytes of the key, followed by its length and the limit.
  throw talbreno::DbError(talbreno::kErrBadName,
                          "item key \"" + key.substr(0, 20) + "...\" is " +
                              std::to_string(key.size()) + " bytes long, more than the " +
                              std::to_string(kMaxKeyBytes) + " a key may hold");
}

}  // namespace orbalink
