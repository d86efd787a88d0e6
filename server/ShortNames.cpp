#include "server/ShortNames.h"

#include <vector>

#include "base/Text.h"

namespace server {
namespace {

namespace text = talbreno::text;

long long Length(const std::string& text) {
  return static_cast<long long>(text::Len(text));
}

// A name in two parts: the one kept as far as it fits, and the one shortened to its first
// letters. Either may be empty when the name does not have the expected shape; it is then
// only cut.
struct Parts {
  std::string kept;
  std::string shortened;
  bool keptFirst = true;  // a person's surname comes first, a provider's kind does not
};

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

Parts PartsOf(const std::string& name, NameKind kind) {
  return kind == NameKind::kPerson ? PersonParts(name) : ProviderParts(name);
}

// The shortened part's first letters letters and a full stop ("P.", "Pa."); whole when
// letters reach its length. A stop the letters already end with is not doubled ("P.Verte").
std::string Abbreviated(const std::string& part, long long letters) {
  if (letters >= Length(part)) return part;
  std::string kept = text::Left(part, letters);
  if (kept.empty() || kept.back() != '.') kept += '.';
  return kept;
}

std::string Form(const std::string& name, const Parts& parts, long long width, long long letters) {
  if (Length(name) <= width) return name;
  if (parts.kept.empty() || parts.shortened.empty()) return text::Left(name, width);
  const std::string abbreviated = Abbreviated(parts.shortened, letters);
  const bool whole = abbreviated == parts.shortened;
  if (parts.keptFirst) {
    const long long room = width - Length(abbreviated) - 1;
    if (room < 1) return text::Left(name, width);
    return text::Left(parts.kept, room) + " " + abbreviated;
  }
  return text::Left(abbreviated + (whole ? " " : "") + parts.kept, width);
}

struct Entry {
  Parts parts;
  long long letters = 1;
  std::string form;
};

// Raises the letters kept of every shortened name that prints like another; false when none
// could change.
bool Separate(std::map<std::string, Entry>& entries, long long width) {
  std::map<std::string, std::vector<const std::string*>> byForm;
  for (auto& [name, entry] : entries) byForm[entry.form].push_back(&name);
  bool changed = false;
  for (const auto& [form, names] : byForm) {
    if (names.size() < 2) continue;
    for (const std::string* name : names) {
      Entry& entry = entries[*name];
      if (entry.letters >= Length(entry.parts.shortened)) continue;
      entry.letters += 1;
      entry.form = Form(*name, entry.parts, width, entry.letters);
      changed = true;
    }
  }
  return changed;
}

}  // namespace

std::map<std::string, std::string> ShortNames(const std::set<std::string>& names, std::size_t width,
                                              NameKind kind) {
  const auto columns = static_cast<long long>(width);
  std::map<std::string, Entry> entries;
  for (const std::string& name : names) {
    Entry entry{PartsOf(name, kind), 1, {}};
    entry.form = Form(name, entry.parts, columns, entry.letters);
    entries.emplace(name, std::move(entry));
  }
  while (Separate(entries, columns)) {
  }
  std::map<std::string, std::string> forms;
  for (auto& [name, entry] : entries) forms.emplace(name, std::move(entry.form));
  return forms;
}

}  // namespace server
