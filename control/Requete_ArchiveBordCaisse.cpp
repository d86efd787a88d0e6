#include <algorithm>

#include "control/Ctr_Talbreno.h"
#include "control/Variables.h"
#include "data/StatementKey.h"

namespace talbreno {
namespace {

// Without an activity the run's statements of every activity are wanted: those of the
// entity whose key then names the fund and period, in the order they were numbered, which
// is the order of their first printing.
std::shared_ptr<DynamicArray> EveryActivity(const DynamicArray& selected,
                                            const StatementKeyFilter& filter) {
  std::vector<std::string> keys;
  for (long item = 1; item <= selected.DCount(); ++item) {
    const std::string key = selected.Value(item);
    if (filter.Matches(key)) keys.push_back(key);
  }
  std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    return StatementNumberOf(a) < StatementNumberOf(b);
  });
  auto list = std::make_shared<DynamicArray>();
  for (std::size_t k = 0; k < keys.size(); ++k) list->SetValue(static_cast<long>(k) + 1, keys[k]);
  return list;
}

}  // namespace

// The archived statements of fund W_Ind of W_Req for the run's entity, activity and period:
// every key that begins with them, by key. No handler: a failing selection leaves
// W_ListeArchive as it was and reaches the caller.
void Ctr_Talbreno::Requete_ArchiveBordCaisse(DynamicArray& W_Req, Int16& W_Ind) {
  auto request = std::make_shared<DynamicArray>();
  const std::string fund = W_Req.Value(W_Ind, 1);
  const std::string prefix = W_Act.empty() ? W_Entite : W_Entite + W_Act + fund + W_Periode;
  request->SetValue(1, "SSELECT ARCHIVEBORDCAISSE AVEC 0 = \"" + prefix + "]\" PAR 0");
  request->SetValue(2, "ARCHIVEBORDCAISSE");
  request->SetValue(3, "0");
  std::int32_t status = 0;
  auto selected = Variables::TheDatabase->Select(request->Value(), "", status);
  W_ListeArchive =
      W_Act.empty() ? EveryActivity(*selected, {W_Entite, "", {fund}, W_Periode}) : selected;
}

}  // namespace talbreno
