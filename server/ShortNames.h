#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>

// The names a statement's table prints in its narrow name columns. A name cut at the column's
// width loses what tells people apart ("BLANCHARD " for Paulette and for Hélène); shortened
// by these rules it keeps it ("BLANCHARD P.", "BLANCHARD H.").
namespace server {

enum class NameKind {
  // "SURNAME First names": the surname (the leading words with no small letter) is kept as
  // far as it fits, the first names shortened to their first letter and a full stop.
  kPerson,
  // "KIND Place": the first word, the provider's kind that many share, is shortened to its
  // first letter and a full stop, the rest kept as far as it fits ("A.Bar-le-Duc").
  kProvider,
};

// The printed form of each of names in a column width characters wide. A name that fits is
// kept whole. Where two names would print the same, more letters of their shortened part
// are kept ("BLANCHARD Pa.", "BLANCHARD Pi."), the kept part giving way, as far as the width
// allows; names alike that far (homonyms) print alike and are told apart by the file number
// printed beside them.
std::map<std::string, std::string> ShortNames(const std::set<std::string>& names, std::size_t width,
                                              NameKind kind);

}  // namespace server
