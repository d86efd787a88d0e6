/*
 * Checks a run's fund and entity codes against the opened store, failing with a BadInput before
 * anything is billed. CheckRunCodes checks the funds first, then the entity. Each lookup treats
 * only kErrNotFound as absence and lets any other DbError propagate. When a fund is missing,
 * SomeKeys supplies the store's sorted ORGPRISECHARGE keys for the message.
 */
#include "app/RunDataChecks.h"

#include "app/ExitCode.h"
#include "app/Translation.h"
#include "data/DbError.h"
#include "server/Files.h"

namespace talbreno::app {
namespace {

// The keys of a file, sorted, at most limit of them.
std::vector<std::string> SomeKeys(orbalink::Store& store, const std::string& file,
                                  std::size_t limit) {
  DynamicArray query;
  query.SetValue(1, "SSELECT " + file);
  query.SetValue(2, file);
  query.SetValue(3, "0");
  std::int32_t status = 0;
  const std::shared_ptr<DynamicArray> list = store.Select(query.Value(), "", status);
  std::vector<std::string> keys;
  // An empty selection yields no keys, without counting any rows.
  if (list->Value().empty()) return keys;
  // Rows are 1-based, and stopping at limit lets a caller ask for one key more than it shows, so
  // it can tell whether others exist.
  for (long row = 1; row <= list->DCount() && keys.size() < limit; ++row) {
    keys.push_back(list->Value(row, 1));
  }
  return keys;
}

bool Holds(File& file, const std::string& key) {
  try {
    file.Read(key);
    return true;
  } catch (const DbError& error) {
    // Only not-found means absent: any other read failure propagates, so a failing database is not
    // reported as an unknown fund.
    if (error.Number() == kErrNotFound) return false;
    throw;
  }
}

void CheckFundsKnown(orbalink::Store& store, const std::vector<std::string>& funds) {
  const auto file = store.OpenFile("ORGPRISECHARGE");
  for (const std::string& fund : funds) {
    // The first unknown fund throws, so the funds after it are not checked.
    if (Holds(*file, fund)) continue;
    constexpr std::size_t kListed = 20;
    // With 21 asked for and 21 found, 20 are listed and ", ..." marks the rest; with 5 found, all
    // 5 are listed.
    const std::vector<std::string> known = SomeKeys(store, "ORGPRISECHARGE", kListed + 1);
    std::string list;
    for (std::size_t k = 0; k < known.size() && k < kListed; ++k) {
      list += (k == 0 ? "" : ", ") + known[k];
    }
    if (known.size() > kListed) list += ", ...";
    throw BadInput(known.empty() ? Tr("fund code \"{1}\" is not a paying fund of this database "
                                      "(ORGPRISECHARGE holds none)",
                                      {fund})
                                 : Tr("fund code \"{1}\" is not a paying fund of this database "
                                      "(ORGPRISECHARGE holds {2})",
                                      {fund, list}));
  }
}

void CheckEntityKnown(orbalink::Store& store, const std::string& entity) {
  // No TABLES file, or no département record below, leaves no entity to compare, so any entity
  // passes.
  if (!store.HasFile("TABLES")) return;
  std::string known;
  try {
    known = store.OpenFile("TABLES")
                ->Read(server::tables::kDepartement)
                ->Value(server::tables::kEntite);
  } catch (const DbError& error) {
    if (error.Number() == kErrNotFound) return;
    throw;
  }
  if (known.empty() || known == entity) return;
  throw BadInput(
      Tr("entity \"{1}\" is not this database's: the département's texts (TABLES "
         "{2}) are entity {3}'s",
         {entity, server::tables::kDepartement, known}));
}

}  // namespace

void CheckRunCodes(orbalink::Store& store, const RunRequest& request) {
  CheckFundsKnown(store, request.funds);
  CheckEntityKnown(store, request.entity);
}

}  // namespace talbreno::app
