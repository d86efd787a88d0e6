#include "app/NothingToPrint.h"
#include "app/Translation.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "data/StatementKey.h"

namespace talbreno::app {
namespace {

struct Archived {
  std::string key;
  std::string period;
  std::string fund;
};

// The statement a key names when it is one of the run's entity and funds, of any activity, up
// to its period.
std::optional<Archived> OfTheRun(const std::string& key, const RunRequest& request) {
  const std::optional<ArchiveKey> parts = ArchiveKey::Split(key);
  if (!parts || parts->period > request.period) return std::nullopt;
  for (const std::string& fund : request.funds) {
    const std::optional<std::string> activity = parts->ActivityOf(request.entity, fund);
    if (activity && !activity->empty()) return Archived{key, parts->period, fund};
  }
  return std::nullopt;
}

// The run's last statement (the latest period, then the highest number), and the funds of
// the run with a statement of that period, in the run's order: the reprint of that period
// needs them all, not only the last statement's fund.
struct LastRun {
  Archived last;
  std::vector<std::string> funds;
};

std::optional<LastRun> LastStatement(orbalink::Store& store, const RunRequest& request) {
  DynamicArray query;
  query.SetValue(1, "SSELECT ARCHIVEBORDCAISSE AVEC 0 = \"" + request.entity + "]\"");
  query.SetValue(2, "ARCHIVEBORDCAISSE");
  query.SetValue(3, "0");
  std::int32_t status = 0;
  const std::shared_ptr<DynamicArray> keys = store.Select(query.Value(), "", status);
  if (keys->Value().empty()) return std::nullopt;
  std::optional<Archived> last;
  std::map<std::string, std::set<std::string>> fundsByPeriod;
  for (long row = 1; row <= keys->DCount(); ++row) {
    const auto statement = OfTheRun(keys->Value(row, 1), request);
    if (!statement) continue;
    fundsByPeriod[statement->period].insert(statement->fund);
    if (!last || std::make_pair(statement->period, StatementNumberOf(statement->key)) >
                     std::make_pair(last->period, StatementNumberOf(last->key))) {
      last = statement;
    }
  }
  if (!last) return std::nullopt;
  LastRun run{*last, {}};
  for (const std::string& fund : request.funds) {
    if (fundsByPeriod[last->period].contains(fund)) run.funds.push_back(fund);
  }
  return run;
}

}  // namespace

std::string WhyNothingToPrint(orbalink::Store& store, const RunRequest& request) {
  const auto run = LastStatement(store, request);
  if (!run) {
    return Tr("there is no invoice of these funds for entity {1} up to {2}",
              {request.entity, request.period});
  }
  std::string reprint = "talbreno reprint --db " +
                        ShellQuoted(orbalink::ShownName(request.database.string())) + " --period " +
                        run->last.period + " --entity " + request.entity;
  for (const std::string& fund : run->funds) reprint += " --fund " + fund;
  return Tr(
      "every invoice of these funds up to {1} is billed already; the last statement is "
      "{2}, printed again with: {3}",
      {request.period, run->last.key, reprint});
}

}  // namespace talbreno::app
