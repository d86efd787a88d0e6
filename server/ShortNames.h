#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The names a statement's table prints in its narrow name columns. A name cut at the column's
// width loses what tells people apart ("BLANCHARD " for Paulette and for Hélène) and reads as
// if it were whole ("BLANCHA"); shortened by these rules it keeps what tells it apart and
// shows where it was cut ("BLANCHARD P.", "BLANCHARD H.", "BLANCHA. P.").
namespace server {

enum class NameKind {
  // "SURNAME First names": the surname (the leading words with no small letter) is kept as
  // far as it fits, the first names shortened to their first letter and a full stop.
  kPerson,
  // "KIND Place": the first word, the provider's kind that many share, is shortened to its
  // first letter and a full stop, the rest kept as far as it fits ("A.Bar-le-Duc").
  kProvider,
};

// The fewest letters a cut surname (a provider's place) keeps while the first names (the
// kind) can give way: fewer would no longer say whose name it is. More would leave the
// widest statements no room to tell "HUMBERT Marguerite" from "HUMBERT Marie" within a
// dot-matrix line.
inline constexpr std::size_t kFewestKeptLetters = 3;

// The least width, atLeast or more, in which every name of names prints apart from the others
// by the rules of ShortNames. Names that differ only in their blanks are one person's and may
// print alike; any other two never do. At most the longest name's length, where all are whole.
std::size_t NarrowestApart(const std::set<std::string>& names, NameKind kind, std::size_t atLeast);

// NarrowestApart for one set of names asked from several widths, as fitting a table's column
// asks: each width is tried once, whichever question tries it first.
class ApartWidths {
 public:
  ApartWidths(const std::set<std::string>& names, NameKind kind);
  ApartWidths(ApartWidths&&) noexcept;
  ~ApartWidths();
  std::size_t NarrowestFrom(std::size_t atLeast);
  // ShortNames for the names these widths were made for, from the forms found while telling
  // them apart where that width was tried already.
  std::map<std::string, std::string> ShortNames(const std::set<std::string>& names,
                                                std::size_t width);

 private:
  struct Names;

  bool Apart(long long width);

  std::unique_ptr<Names> names_;
  long long longest_ = 0;
  std::map<long long, bool> apart_;  // by width tried
};

// The printed form of each of names in a column width characters wide, width being at least
// NarrowestApart(names, kind, ...). A name that fits is kept whole. Every word cut ends with a
// full stop ("BLANCHA. P."), and a cut surname keeps at least kFewestKeptLetters letters,
// blanks and hyphens not counted. Where names of one surname would print the same, more
// letters of their first names are kept ("BLANCHA. Pa.", "BLANCHA. Pi."; "Jean" beside
// "Jean." for Jeanne), the surname giving way; where that cannot tell them apart in width, a
// narrower width that can is used.
std::map<std::string, std::string> ShortNames(const std::set<std::string>& names, std::size_t width,
                                              NameKind kind);

// The groups of names that these rules leave alike in width, which is narrower than
// NarrowestApart(names, kind, ...): the names of a group, as given, print alike there and no
// letter more tells them apart. Empty when all print apart in width.
std::vector<std::set<std::string>> AlikeIn(const std::set<std::string>& names, std::size_t width,
                                           NameKind kind);

}  // namespace server
