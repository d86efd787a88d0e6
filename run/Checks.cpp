#include "run/Checks.h"

#include <algorithm>
#include <chrono>

#include "base/Text.h"
#include "data/DbError.h"
#include "data/StatementKey.h"
#include "server/Files.h"
#include "server/TextWidths.h"
#include "words/Currency.h"

namespace talbreno::run {
namespace {

[[noreturn]] void Refuse(RefusalReason reason, Code code, std::vector<std::string> values) {
  throw Refused({reason, code, std::move(values)});
}

bool IsMark(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0xFC && byte <= 0xFE;
}

// No allowance was paid before the database's first day numbers.
constexpr int kFirstYear = 1960;

int CurrentYear() {
  const auto today = std::chrono::year_month_day(
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  return static_cast<int>(today.year());
}

// The keys of a file, sorted, at most limit of them; those the criteria select when given.
std::vector<std::string> SomeKeys(orbalink::Store& store, const std::string& file,
                                  std::size_t limit, const std::string& criteria = "") {
  DynamicArray query;
  query.SetValue(1, "SSELECT " + file + criteria);
  query.SetValue(2, file);
  query.SetValue(3, "0");
  std::int32_t status = 0;
  const std::shared_ptr<DynamicArray> list = store.Select(query.Value(), "", status);
  std::vector<std::string> keys;
  if (list->Value().empty()) return keys;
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
    if (error.Number() == kErrNotFound) return false;
    throw;
  }
}

// At most twenty of the codes the database holds, ", " between them.
std::string KnownFunds(orbalink::Store& store) {
  constexpr std::size_t kListed = 20;
  const std::vector<std::string> known = SomeKeys(store, "ORGPRISECHARGE", kListed + 1);
  std::string list;
  for (std::size_t k = 0; k < known.size() && k < kListed; ++k) {
    list += (k == 0 ? "" : ", ") + known[k];
  }
  if (known.size() > kListed) list += ", ...";
  return list;
}

// Whether the archive holds a statement of fund for the request's entity, period and activity.
bool Archived(orbalink::Store& store, const Request& request, const std::string& fund) {
  if (!store.HasFile("ARCHIVEBORDCAISSE")) return false;
  const StatementKeyFilter ofFund{request.entity, request.activity, {fund}, request.period};
  const auto archive = store.OpenFile("ARCHIVEBORDCAISSE");
  const std::vector<std::string> keys =
      SomeKeys(store, "ARCHIVEBORDCAISSE", SIZE_MAX, " AVEC 0 = \"" + request.entity + "]\"");
  return std::any_of(keys.begin(), keys.end(), [&](const std::string& key) {
    return ofFund.Matches(key) && ofFund.MatchesRecord(*archive->Read(key));
  });
}

// A first printing bills only the funds that pay today. A reprint gives back what the
// archive holds, which is kept for years: a fund merged into another or renamed since is no
// longer a paying fund, but its statements are still reprinted.
void CheckFundsKnown(orbalink::Store& store, const Request& request) {
  const auto file = store.OpenFile("ORGPRISECHARGE");
  for (const std::string& fund : request.funds) {
    if (Holds(*file, fund)) continue;
    if (request.reprint && Archived(store, request, fund)) continue;
    Refuse(RefusalReason::kUnknownFund, Code::kFund, {fund, KnownFunds(store)});
  }
}

// The day the département's money became the euro: the run tells a statement's francs from
// its euros by it. A value that is not a day number would bill francs as euros; a database
// that holds none has only ever known euros.
void CheckChangeoverDay(orbalink::Store& store) {
  const std::string day = AttributeOf(store, "CONSTANTESPAIE", server::constantespaie::kItem,
                                      server::constantespaie::kBasculeEuro);
  if (day.find_first_not_of(' ') == std::string::npos || words::ChangeoverDay(&store)) return;
  Refuse(RefusalReason::kChangeoverUnreadable, Code::kNone, {day});
}

void CheckEntityKnown(orbalink::Store& store, const std::string& entity) {
  const std::string known =
      AttributeOf(store, "TABLES", server::tables::kDepartement, server::tables::kEntite);
  if (known.empty() || known == entity) return;
  Refuse(RefusalReason::kOtherEntity, Code::kEntity, {entity, server::tables::kDepartement, known});
}

}  // namespace

// An attribute of a reference item; "" when the file or the item is not there (a database
// that never recorded it).
std::string AttributeOf(orbalink::Store& store, const std::string& file, const std::string& item,
                        long attribute) {
  if (!store.HasFile(file)) return "";
  try {
    return store.OpenFile(file)->Read(item)->Value(attribute);
  } catch (const DbError& error) {
    if (error.Number() == kErrNotFound) return "";
    throw;
  }
}

void CheckPeriod(const std::string& period) {
  const bool digits = period.size() == 6 && std::all_of(period.begin(), period.end(), [](char c) {
                        return c >= '0' && c <= '9';
                      });
  const int month = digits ? std::stoi(period.substr(4, 2)) : 0;
  if (month < 1 || month > 12) Refuse(RefusalReason::kPeriodNotAMonth, Code::kNone, {period});
  // A year typed wrong ("200026", "190206") would select every invoice up to it, or none.
  const int year = std::stoi(period.substr(0, 4));
  const int nextYear = CurrentYear() + 1;
  if (year < kFirstYear || year > nextYear) {
    Refuse(RefusalReason::kPeriodYear, Code::kNone,
           {period, std::to_string(year), std::to_string(kFirstYear), std::to_string(nextYear)});
  }
}

void CheckCode(Code which, const std::string& code) {
  if (code.empty()) Refuse(RefusalReason::kCodeEmpty, which, {});
  if (code.find(' ') != std::string::npos) Refuse(RefusalReason::kCodeBlank, which, {code});
  if (code.find('"') != std::string::npos) Refuse(RefusalReason::kCodeQuote, which, {code});
  if (std::any_of(code.begin(), code.end(), IsMark)) {
    Refuse(RefusalReason::kCodeMark, which, {code});
  }
}

void CheckFunds(const std::vector<std::string>& funds) {
  if (funds.empty()) Refuse(RefusalReason::kNoFund, Code::kNone, {});
  if (funds.size() > 4) {
    Refuse(RefusalReason::kTooManyFunds, Code::kNone, {std::to_string(funds.size())});
  }
  for (const std::string& fund : funds) CheckCode(Code::kFund, fund);
}

void CheckRequest(const Request& request) {
  CheckPeriod(request.period);
  CheckCode(Code::kEntity, request.entity);
  if (!request.activity.empty()) CheckCode(Code::kActivity, request.activity);
  CheckFunds(request.funds);
}

void CheckTextsFit(orbalink::Store& store, const Request& request) {
  if (request.reprint) return;
  const auto tooLong = server::FirstTextTooLong(store, request.funds);
  if (!tooLong) return;
  Refuse(RefusalReason::kTextTooLong, Code::kNone,
         {tooLong->text, tooLong->file, tooLong->key, std::to_string(tooLong->attribute),
          std::to_string(tooLong->value), std::to_string(text::Len(tooLong->text)),
          std::to_string(tooLong->room)});
}

void CheckCodesKnown(orbalink::Store& store, const Request& request) {
  CheckFundsKnown(store, request);
  CheckEntityKnown(store, request.entity);
  CheckChangeoverDay(store);
}

}  // namespace talbreno::run
