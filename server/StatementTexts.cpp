/*
 * Reads a statement's printed texts out of database items into one StatementTexts. DepartmentTexts
 * starts a fresh one from the département's item, then AddFundTexts and AddActivityTexts fill in
 * the fund's and the activity's fields on that same object. Single texts take the first value of
 * their attribute, and multi-line texts take every value.
 */
#include "server/StatementTexts.h"

#include "server/Files.h"

namespace server {
namespace {

// Values are numbered from 1, so this collects 1 through DCount in order. An attribute with no
// values gives an empty list.
std::vector<std::string> Values(const talbreno::DynamicArray& item, long attribute) {
  std::vector<std::string> list;
  for (long v = 1; v <= item.DCount(attribute); ++v) list.push_back(item.Value(attribute, v));
  return list;
}

}  // namespace

StatementTexts DepartmentTexts(const talbreno::DynamicArray& item) {
  StatementTexts texts;
  texts.department = item.Value(tables::kNom);
  texts.service = Values(item, tables::kService);
  texts.town = item.Value(tables::kVille);
  texts.signatories = Values(item, tables::kSignataires);
  texts.visas = Values(item, tables::kVisas);
  texts.mention1 = item.Value(tables::kMention1);
  texts.mention2 = item.Value(tables::kMention2);
  return texts;
}

// Only the fund's fields are overwritten, so the département's texts already in texts are kept.
void AddFundTexts(StatementTexts& texts, const talbreno::DynamicArray& fund) {
  texts.fundName = fund.Value(orgprisecharge::kNom);
  texts.fundAddress = Values(fund, orgprisecharge::kAdresse);
  texts.fundPostcode = fund.Value(orgprisecharge::kCodePostal);
  texts.fundTown = fund.Value(orgprisecharge::kVille);
}

void AddActivityTexts(StatementTexts& texts, const talbreno::DynamicArray& activity) {
  texts.activityLabel = activity.Value(activites::kLibelle);
  texts.activityTitle = activity.Value(activites::kTitre);
}

std::string SignedAt(const std::string& town, const std::string& day) {
  return "Fait à " + town + ", le " + day;
}

}  // namespace server
