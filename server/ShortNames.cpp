#include "server/ShortNames.h"

#include <algorithm>
#include <memory>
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
  const Parts* parts;
  long long letters = 1;  // of the shortened part
  std::string form;
};

bool CanTakeALetter(const std::string& name, const Entry& entry, long long width) {
  return Length(name) > width && entry.letters < Length(entry.parts->shortened);
}

// A name and where it stands. The name is the caller's, which outlives the separation: it
// is not copied at every width tried.
using Named = std::pair<const std::string&, Entry>;
using Group = std::vector<Named*>;  // names printing alike

// How many names of group keep the kept part (surname, place) kept.
long Keeping(const Group& group, const std::string& kept) {
  return std::count_if(group.begin(), group.end(),
                       [&](const Named* other) { return other->second.parts->kept == kept; });
}

// The names of an alike group that take one more letter of their shortened part: those that
// print like another of their surname, since more first names' letters tell those apart while
// they would only cut shorter a surname that prints like another one. When that letter makes
// some whole, only those take it: "François" then stands apart from "Françoi." (Françoise),
// with no column more.
Group Lengthened(const Group& group, long long width) {
  Group taking;
  Group completed;
  for (Named* named : group) {
    const Entry& entry = named->second;
    if (Keeping(group, entry.parts->kept) < 2 || !CanTakeALetter(named->first, entry, width)) {
      continue;
    }
    taking.push_back(named);
    if (entry.letters + 1 >= Length(entry.parts->shortened)) completed.push_back(named);
  }
  return completed.empty() ? taking : completed;
}

// Each name with its parts, which are the same at every width tried.
using NamesWithParts = std::vector<std::pair<std::string, Parts>>;

NamesWithParts WithParts(const std::set<std::string>& names, NameKind kind) {
  NamesWithParts named;
  named.reserve(names.size());
  for (const std::string& name : names) named.emplace_back(name, PartsOf(name, kind));
  return named;
}

// The names of a column by the form each prints as, and the forms more than one prints as.
class Separation {
 public:
  // everyGroup: Separate goes on past names it cannot tell apart, to find every such group.
  // Names are added at most names times: each keeps its place.
  Separation(long long width, bool everyGroup, std::size_t names)
      : width_(width), everyGroup_(everyGroup) {
    entries_.reserve(names);
    // Most names print as a form of their own: the map holds about one group a name, and is
    // filled once for every width tried.
    byForm_.reserve(names);
  }

  // False when name cannot be within the width. name and parts must outlive the separation.
  bool Add(const std::string& name, const Parts& parts) {
    Named& named = entries_.emplace_back(name, Entry{&parts, 1, {}});
    const auto form = Form(name, parts, width_, 1);
    if (!form) return Stuck(name, {&named});  // a group of its own
    Place(named, *form);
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
      for (const Named* named : group) groups.back().insert(named->first);
    }
    return groups;
  }

  // The names were added in their order (a set's), so each goes last: the hint saves
  // finding its place among thousands.
  Forms Printed() {
    Forms forms;
    for (auto& [name, entry] : entries_) {
      forms.emplace_hint(forms.end(), name, std::move(entry.form));
    }
    return forms;
  }

 private:
  void Place(Named& named, const std::string& form) {
    named.second.form = form;
    if (const auto stuck = stuck_.find(form); stuck != stuck_.end()) {
      stuck->second.push_back(&named);  // alike with names already given up on
      return;
    }
    Group& group = byForm_[form];
    group.push_back(&named);
    if (group.size() > 1) alike_.insert(form);
  }

  void Remove(Named& named, const std::string& form) {
    Group& group = byForm_.at(form);
    group.erase(std::find(group.begin(), group.end(), &named));
  }

  bool Stuck(const std::string& form, Group group) {
    stuck_.emplace(form, std::move(group));
    byForm_.erase(form);
    return false;
  }

  bool Lengthen(const std::string& form) {
    // Names found alike in one round may be given up on later in the same round, when a
    // name takes their form as they are lengthened: they are among those stuck already.
    const auto found = byForm_.find(form);
    if (found == byForm_.end()) return true;
    const Group group = found->second;
    if (group.size() < 2) return true;  // a name left it since it was found alike
    const Group taking = Lengthened(group, width_);
    if (taking.empty()) return Stuck(form, group);
    for (Named* named : taking) {
      Entry& entry = named->second;
      entry.letters += 1;
      const auto next = Form(named->first, *entry.parts, width_, entry.letters);
      if (!next) return Stuck(form, byForm_.at(form));
      Remove(*named, form);
      Place(*named, *next);
    }
    if (byForm_.at(form).size() > 1) alike_.insert(form);
    return true;
  }

  long long width_;
  bool everyGroup_;
  std::vector<Named> entries_;  // in the order added, never moved once reserved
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

Attempt FormsApart(const NamesWithParts& names, long long width, bool everyGroup = false) {
  Separation separation(width, everyGroup, names.size());
  bool placed = true;
  for (const auto& [name, parts] : names) {
    placed = separation.Add(name, parts) && placed;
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

// The names told apart, normalized, each with its parts; and their forms in each width
// where they print apart.
struct ApartWidths::Names {
  NamesWithParts named;
  std::map<long long, Forms> forms;
};

ApartWidths::ApartWidths(const std::set<std::string>& names, NameKind kind)
    : names_(std::make_unique<Names>(Names{WithParts(NormalizedNames(names), kind), {}})) {
  for (const auto& [name, parts] : names_->named) longest_ = std::max(longest_, Length(name));
}

ApartWidths::ApartWidths(ApartWidths&&) noexcept = default;
ApartWidths::~ApartWidths() = default;

std::size_t ApartWidths::NarrowestFrom(std::size_t atLeast) {
  auto width = static_cast<long long>(atLeast);
  // Every name whole at the longest one's length: names that differ print apart there.
  while (width < longest_ && !Apart(width)) ++width;
  return static_cast<std::size_t>(width);
}

bool ApartWidths::Apart(long long width) {
  const auto known = apart_.find(width);
  if (known != apart_.end()) return known->second;
  std::optional<Forms> forms = FormsApart(names_->named, width).forms;
  const bool apart = forms.has_value();
  if (apart) names_->forms.emplace(width, std::move(*forms));
  apart_.emplace(width, apart);
  return apart;
}

Forms ApartWidths::ShortNames(const std::set<std::string>& names, std::size_t width) {
  // A width where the rules leave two alike may come above one where they do not.
  for (auto tried = static_cast<long long>(width); tried > 0; --tried) {
    if (!Apart(tried)) continue;
    const Forms& forms = names_->forms.at(tried);
    Forms printed;
    for (const std::string& name : names) {
      printed.emplace_hint(printed.end(), name, forms.at(Normalized(name)));  // names in order
    }
    return printed;
  }
  throw std::logic_error("names too many alike to print apart in " + std::to_string(width) +
                         " columns");
}

std::size_t NarrowestApart(const std::set<std::string>& names, NameKind kind, std::size_t atLeast) {
  return ApartWidths(names, kind).NarrowestFrom(atLeast);
}

Forms ShortNames(const std::set<std::string>& names, std::size_t width, NameKind kind) {
  return ApartWidths(names, kind).ShortNames(names, width);
}

std::vector<std::set<std::string>> AlikeIn(const std::set<std::string>& names, std::size_t width,
                                           NameKind kind) {
  const auto alike =
      FormsApart(WithParts(NormalizedNames(names), kind), static_cast<long long>(width), true)
          .alike;
  std::vector<std::set<std::string>> groups(alike.size());
  for (const std::string& name : names) {
    for (std::size_t g = 0; g < alike.size(); ++g) {
      if (alike[g].count(Normalized(name))) groups[g].insert(name);
    }
  }
  return groups;
}

}  // namespace server
