#include "server/ShortNames.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "server/NameForms.h"

namespace server {
namespace {

using names::Form;
using names::Length;
using names::Normalized;
using names::Parts;
using names::PartsOf;

using Forms = std::map<std::string, std::string>;

struct Entry {
  Parts parts;
  long long letters = 1;  // of the shortened part
  std::string form;
};

bool CanTakeALetter(const std::string& name, const Entry& entry, long long width) {
  return Length(name) > width && entry.letters < Length(entry.parts.shortened);
}

using Entries = std::map<std::string, Entry>;
using Group = std::vector<const std::string*>;  // names printing alike, keys of Entries

// How many names of group keep each kept part (surname, place).
std::map<std::string, int> KeptParts(const Group& group, const Entries& entries) {
  std::map<std::string, int> count;
  for (const std::string* name : group) ++count[entries.at(*name).parts.kept];
  return count;
}

// The names of an alike group that take one more letter of their shortened part: those that
// print like another of their surname, since more first names' letters tell those apart while
// they would only cut shorter a surname that prints like another one. When that letter makes
// some whole, only those take it: "François" then stands apart from "Françoi." (Françoise),
// with no column more.
Group Lengthened(const Group& group, const Entries& entries, long long width) {
  const std::map<std::string, int> kept = KeptParts(group, entries);
  Group taking;
  Group completed;
  for (const std::string* name : group) {
    const Entry& entry = entries.at(*name);
    if (kept.at(entry.parts.kept) < 2 || !CanTakeALetter(*name, entry, width)) continue;
    taking.push_back(name);
    if (entry.letters + 1 >= Length(entry.parts.shortened)) completed.push_back(name);
  }
  return completed.empty() ? taking : completed;
}

// The names of a column by the form each prints as, and the forms more than one prints as.
class Separation {
 public:
  // everyGroup: Separate goes on past names it cannot tell apart, to find every such group.
  Separation(long long width, bool everyGroup) : width_(width), everyGroup_(everyGroup) {}

  // False when name cannot be within the width.
  bool Add(const std::string& name, NameKind kind) {
    auto [at, added] = entries_.emplace(name, Entry{PartsOf(name, kind), 1, {}});
    const auto form = Form(name, at->second.parts, width_, 1);
    if (!form) return Stuck(name, {&at->first});  // a group of its own
    Place(at->first, *form);
    return true;
  }

  // Gives the names alike more letters until none are (true), or until some cannot take
  // one or no longer fit with it (false): only a wider column then tells them apart.
  bool Separate() {
    while (!alike_.empty()) {
      const std::set<std::string> alike = std::move(alike_);
      alike_.clear();
      for (const std::string& form : alike) {
        if (!Lengthen(form) && !everyGroup_) return false;
      }
    }
    return stuck_.empty();
  }

  // The groups of names left alike when Add or Separate failed.
  std::vector<std::set<std::string>> Alike() const {
    std::vector<std::set<std::string>> groups;
    for (const auto& [form, group] : stuck_) {
      groups.emplace_back();
      for (const std::string* name : group) groups.back().insert(*name);
    }
    return groups;
  }

  Forms Printed() {
    Forms forms;
    for (auto& [name, entry] : entries_) forms.emplace(name, std::move(entry.form));
    return forms;
  }

 private:
  void Place(const std::string& name, const std::string& form) {
    entries_.at(name).form = form;
    if (const auto stuck = stuck_.find(form); stuck != stuck_.end()) {
      stuck->second.push_back(&name);  // alike with names already given up on
      return;
    }
    Group& group = byForm_[form];
    group.push_back(&name);
    if (group.size() > 1) alike_.insert(form);
  }

  void Remove(const std::string& name, const std::string& form) {
    Group& group = byForm_.at(form);
    group.erase(std::find(group.begin(), group.end(), &name));
  }

  bool Stuck(const std::string& form, Group group) {
    stuck_.emplace(form, std::move(group));
    byForm_.erase(form);
    return false;
  }

  bool Lengthen(const std::string& form) {
    const Group group = byForm_.at(form);
    if (group.size() < 2) return true;  // a name left it since it was found alike
    const Group taking = Lengthened(group, entries_, width_);
    if (taking.empty()) return Stuck(form, group);
    for (const std::string* name : taking) {
      Entry& entry = entries_.at(*name);
      entry.letters += 1;
      const auto next = Form(*name, entry.parts, width_, entry.letters);
      if (!next) return Stuck(form, byForm_.at(form));
      Remove(*name, form);
      Place(*name, *next);
    }
    if (byForm_.at(form).size() > 1) alike_.insert(form);
    return true;
  }

  long long width_;
  bool everyGroup_;
  Entries entries_;
  std::unordered_map<std::string, Group> byForm_;
  std::set<std::string> alike_;
  std::map<std::string, Group> stuck_;  // by the form they print alike in
};

// The forms of names (normalized) in width, all apart, or names these rules leave alike
// there: the first group found, or with everyGroup every group.
struct Attempt {
  std::optional<Forms> forms;
  std::vector<std::set<std::string>> alike;
};

Attempt FormsApart(const std::set<std::string>& names, NameKind kind, long long width,
                   bool everyGroup = false) {
  Separation separation(width, everyGroup);
  bool placed = true;
  for (const std::string& name : names) {
    placed = separation.Add(name, kind) && placed;
    if (!placed && !everyGroup) break;
  }
  if (!separation.Separate() || !placed) return {std::nullopt, separation.Alike()};
  return {separation.Printed(), {}};
}

std::set<std::string> NormalizedNames(const std::set<std::string>& names) {
  std::set<std::string> normal;
  for (const std::string& name : names) normal.insert(Normalized(name));
  return normal;
}

}  // namespace

ApartWidths::ApartWidths(const std::set<std::string>& names, NameKind kind)
    : normal_(NormalizedNames(names)), kind_(kind) {
  for (const std::string& name : normal_) longest_ = std::max(longest_, Length(name));
}

std::size_t ApartWidths::NarrowestFrom(std::size_t atLeast) {
  auto width = static_cast<long long>(atLeast);
  // Every name whole at the longest one's length: names that differ print apart there.
  while (width < longest_ && !Apart(width)) ++width;
  return static_cast<std::size_t>(width);
}

bool ApartWidths::Apart(long long width) {
  const auto known = apart_.find(width);
  if (known != apart_.end()) return known->second;
  const bool apart = FormsApart(normal_, kind_, width).forms.has_value();
  apart_.emplace(width, apart);
  return apart;
}

std::size_t NarrowestApart(const std::set<std::string>& names, NameKind kind, std::size_t atLeast) {
  return ApartWidths(names, kind).NarrowestFrom(atLeast);
}

Forms ShortNames(const std::set<std::string>& names, std::size_t width, NameKind kind) {
  const std::set<std::string> normal = NormalizedNames(names);
  // A width where the rules leave two alike may come above one where they do not.
  for (auto tried = static_cast<long long>(width); tried > 0; --tried) {
    const auto forms = FormsApart(normal, kind, tried).forms;
    if (!forms) continue;
    Forms printed;
    for (const std::string& name : names) printed.emplace(name, forms->at(Normalized(name)));
    return printed;
  }
  throw std::logic_error("names too many alike to print apart in " + std::to_string(width) +
                         " columns");
}

std::vector<std::set<std::string>> AlikeIn(const std::set<std::string>& names, std::size_t width,
                                           NameKind kind) {
  const auto alike =
      FormsApart(NormalizedNames(names), kind, static_cast<long long>(width), true).alike;
  std::vector<std::set<std::string>> groups(alike.size());
  for (const std::string& name : names) {
    for (std::size_t g = 0; g < alike.size(); ++g) {
      if (alike[g].count(Normalized(name))) groups[g].insert(name);
    }
  }
  return groups;
}

}  // namespace server
