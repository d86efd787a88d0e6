#include "server/NameForms.h"

#include "base/Text.h"

namespace server::names {

namespace text = talbreno::text;

namespace {

bool HasSmallLetter(const std::string& word) {
  return text::UCase(word) != word;
}

Parts PersonParts(const std::string& name) {
  std::size_t end = 0;
  while (end < name.size()) {
    const std::size_t blank = name.find(' ', end);
    const std::string word = name.substr(end, blank == std::string::npos ? blank : blank - end);
    if (HasSmallLetter(word) || blank == std::string::npos) break;
    end = blank + 1;
  }
  if (end == 0) return {};
  return {name.substr(0, end - 1), name.substr(end), true};
}

Parts ProviderParts(const std::string& name) {
  const std::size_t blank = name.find(' ');
  if (blank == std::string::npos || blank == 0) return {};
  return {name.substr(blank + 1), name.substr(0, blank), false};
}

// The first letters of part and a full stop, the mark of a cut ("P.", "Pa.", "BLANCHA.");
// whole when letters reach its length. Blanks and hyphens the letters end with are dropped
// ("DUPONT." for "DUPONT-MOREL"), and a stop they end with is not doubled ("P.Verte").
std::string Cut(const std::string& part, long long letters) {
  if (letters >= Length(part)) return part;
  std::string kept = text::Left(part, letters);
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == '-')) kept.pop_back();
  if (kept.empty() || kept.back() != '.') kept += '.';
  return kept;
}

// The letters of text: its characters but blanks, hyphens, apostrophes and stops ("LE G."
// keeps three).
long long Letters(const std::string& text) {
  long long letters = 0;
  for (const char c : text) {
    const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    if (!continuation && c != ' ' && c != '-' && c != '\'' && c != '.') ++letters;
  }
  return letters;
}

// part within room columns: whole when it fits, else cut and marked; nothing when the cut
// would keep fewer than fewest letters ("LE." of "LE GOFF" keeps two).
std::optional<std::string> Fitted(const std::string& part, long long room, long long fewest) {
  if (Length(part) <= room) return part;
  if (room < 2) return std::nullopt;
  std::string kept = Cut(part, room - 1);
  if (Letters(kept) < fewest) return std::nullopt;
  return kept;
}

}  // namespace

long long Length(const std::string& text) {
  return static_cast<long long>(text::Len(text));
}

std::string Normalized(const std::string& name) {
  std::string normal;
  for (const char c : name) {
    if (c == ' ' && (normal.empty() || normal.back() == ' ')) continue;
    normal += c;
  }
  if (!normal.empty() && normal.back() == ' ') normal.pop_back();
  return normal;
}

Parts PartsOf(const std::string& name, NameKind kind) {
  return kind == NameKind::kPerson ? PersonParts(name) : ProviderParts(name);
}

std::optional<std::string> Form(const std::string& name, const Parts& parts, long long width,
                                long long letters) {
  if (Length(name) <= width) return name;
  if (parts.kept.empty() || parts.shortened.empty()) return Fitted(name, width, 1);
  const auto fewest = static_cast<long long>(kFewestKeptLetters);
  const std::string shortened = Cut(parts.shortened, letters);
  if (parts.keptFirst) {
    const auto kept = Fitted(parts.kept, width - Length(shortened) - 1, fewest);
    if (!kept) return std::nullopt;
    return *kept + " " + shortened;
  }
  const std::string separator = shortened == parts.shortened ? " " : "";
  const auto kept = Fitted(parts.kept, width - Length(shortened) - Length(separator), fewest);
  if (!kept) return std::nullopt;
  return shortened + separator + *kept;
}

}  // namespace server::names
