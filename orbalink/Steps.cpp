/*
 * Turns the English step phrase a failing store operation carried into the locale's words and
 * appends it to the cause. A phrase is matched first against the fixed list, then against each
 * statement pattern by the text before its {1}. A match is translated with the statement text
 * passed through unchanged, and an unmatched phrase is returned as given.
 */
#include "orbalink/Steps.h"

#include "base/Translation.h"

namespace orbalink {
namespace {

using talbreno::ToTranslate;
using talbreno::Tr;

// Every step a connection names whole when it fails.
constexpr const char* kSteps[] = {
    ToTranslate("beginning a read"),
    ToTranslate("binding a value"),
    ToTranslate("committing"),
    ToTranslate("ending a pipeline of writes"),
    ToTranslate("ending a read"),
    ToTranslate("finding the store's schema"),
    ToTranslate("making the store's tables"),
    ToTranslate("marking a new store"),
    ToTranslate("marking the store"),
    ToTranslate("opening it"),
    ToTranslate("preparing a load"),
    ToTranslate("rolling back"),
    ToTranslate("sending writes"),
    ToTranslate("setting up the connection"),
    ToTranslate("setting up the store"),
    ToTranslate("undoing a transaction"),
    ToTranslate("waiting for the database's write lock"),
};

// The steps named with the statement they run: "running SELECT ...".
constexpr const char* kStepsOnStatements[] = {
    ToTranslate("running {1}"),
    ToTranslate("preparing {1}"),
    ToTranslate("sending {1}"),
    ToTranslate("reading the rest of {1}"),
};

std::string StepSaid(std::string_view doing) {
  for (const char* step : kSteps) {
    if (doing == step) return Tr(step);
  }
  for (const char* step : kStepsOnStatements) {
    // Example: "running {1}" gives the lead "running ", so "running SELECT 1" passes "SELECT 1" as
    // {1}; "running " with nothing after it fails the size test and falls through.
    const std::string_view lead =
        std::string_view(step).substr(0, std::string_view(step).find('{'));
    if (doing.starts_with(lead) && doing.size() > lead.size()) {
      return Tr(step, {std::string(doing.substr(lead.size()))});
    }
  }
  return std::string(doing);
}

}  // namespace

std::string WhileDoing(const std::string& cause, std::string_view doing) {
  return Tr("{1}, while {2}", {cause, StepSaid(doing)});
}

}  // namespace orbalink
