#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "base/Translation.h"
#include "data/DbError.h"
#include "data/GenerationRequest.h"
#include "data/StatementFeed.h"
#include "data/WorkItems.h"
#include "server/ArchiveRecord.h"
#include "server/Files.h"
#include "server/Lookups.h"
#include "server/Money.h"
#include "server/Server.h"
#include "server/StatementSplit.h"
#include "server/TextWidths.h"
#include "words/Currency.h"

namespace server {
namespace {

using talbreno::DynamicArray;
using talbreno::File;
using talbreno::Tr;

struct Run {
  std::string user;
  std::string entity;
  std::string period;
  std::vector<std::string> funds;  // in the order given, empty and repeated ones left out
};

// An invoice to bill, as compact as it can be held: a month's selection is held whole until
// its invoices are marked. Its text is not: the store keeps what its transaction read until
// it is written, so each read after the first is answered from memory, and holding it here
// too would hold the month twice.
struct KeptInvoice {
  std::string key;
  std::size_t statement = 0;  // index in the run's statement keys, once written
};

// The invoices to bill in key order, and each fund and activity's among them: the statements
// take them by group, the marking in key order, with no sort of the month at the end.
struct Kept {
  std::vector<KeptInvoice> invoices;
  // Statements in printing order: funds as the run names them, then activity codes. Each
  // group's invoices by their place in invoices, so in key order too.
  std::map<std::pair<std::size_t, std::string>, std::vector<std::size_t>> groups;
};

bool IsPeriod(const std::string& period) {
  return period.size() == 6 && period.find_first_not_of("0123456789") == std::string::npos &&
         period.substr(4) >= "01" && period.substr(4) <= "12";
}

Run ReadArguments(const std::vector<std::string>& arguments) {
  talbreno::GenerationRequest request;
  try {
    request = talbreno::GenerationRequest::FromArguments(arguments);
  } catch (const std::invalid_argument& wrong) {
    throw RunFailure(wrong.what());
  }
  Run run{request.user, request.entity, request.period, {}};
  if (!IsPeriod(run.period)) {
    throw RunFailure(Tr("the period \"{1}\" is not a month written yyyymm", {run.period}));
  }
  for (const std::string& fund : request.funds) {
    if (!fund.empty() && std::find(run.funds.begin(), run.funds.end(), fund) == run.funds.end()) {
      run.funds.push_back(fund);
    }
  }
  if (run.funds.empty()) throw RunFailure(Tr("no fund given: funds 1 to 4 are all empty"));
  return run;
}

// Francs or euros for each period, decided as the amount in words decides it, from the same
// changeover day: a statement's header and its words never disagree.
class PeriodCurrencies {
 public:
  explicit PeriodCurrencies(talbreno::Database& database)
      : changeover_(talbreno::words::ChangeoverDay(&database)) {}

  bool Francs(const std::string& period) {
    auto found = francs_.find(period);
    if (found == francs_.end()) {
      const std::string first = "01/" + period.substr(4, 2) + "/" + period.substr(0, 4);
      const double day = std::stod(orbalink::DateToDayNumber(first));
      const bool francs =
          talbreno::words::ChooseCurrency(changeover_, day) == talbreno::words::Currency::Franc;
      found = francs_.emplace(period, francs).first;
    }
    return found->second;
  }

 private:
  std::optional<double> changeover_;
  std::map<std::string, bool> francs_;
};

std::vector<std::string> SelectionKeys(File& tempo, const std::string& user) {
  const std::string item = talbreno::workitems::SelectionKey(user);
  const auto selection =
      ReadOrFail(tempo, item, Tr("no selection to bill: the work item {1}", {item}));
  std::vector<std::string> keys = talbreno::workitems::SplitSelection(selection->Value(1));
  if (keys.empty()) {
    throw RunFailure(Tr("no selection to bill: the work item {1} is empty", {item}));
  }
  return keys;
}

// The listed invoices that are still to bill: unbilled, of a fund of the run, of a period up
// to the run's. The selection was made before; this check keeps a second run, or an invoice
// billed in the meantime, from being billed twice. They are read in key order, neighbours in
// the file one after the other, which is several times faster on a large file than the
// selection's order; each statement sorts its own rows.
Kept KeptInvoices(File& invoices, std::vector<std::string> keys, const Run& run) {
  // Sorted where they are rather than copied into a set: the selection is held once.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  Kept kept;
  for (std::string& key : keys) {
    const auto item =
        ReadOrFail(invoices, key, [&] { return Tr("invoice {1} of the selection", {key}); });
    if (!item->Value(facturorg::kBordereau).empty()) continue;
    const std::string period = item->Value(facturorg::kPeriode);
    if (!IsPeriod(period)) {
      throw RunFailure(
          Tr("invoice {1}: the period \"{2}\" is not a month written yyyymm", {key, period}));
    }
    if (period > run.period) continue;
    const auto fund = std::find(run.funds.begin(), run.funds.end(), item->Value(facturorg::kOrga));
    if (fund == run.funds.end()) continue;
    const std::size_t fundIndex = static_cast<std::size_t>(fund - run.funds.begin());
    kept.groups[{fundIndex, item->Value(facturorg::kActivite)}].push_back(kept.invoices.size());
    kept.invoices.push_back({std::move(key), 0});
  }
  return kept;
}

StatementTexts ReadDepartmentTexts(talbreno::Database& database) {
  const auto tables = database.OpenFile("TABLES");
  StatementTexts texts =
      DepartmentTexts(*ReadOrFail(*tables, tables::kDepartement, Tr("the département's texts")));
  RefuseTextsTooLong(DepartmentPlaces(texts));
  return texts;
}

// By name, then file number, period and invoice number: each beneficiary's invoices
// together, as the sub-totals need them. Pointers are sorted, the lines moved once.
std::vector<InvoiceLine> InTableOrder(std::vector<InvoiceLine> lines) {
  std::vector<InvoiceLine*> order;
  order.reserve(lines.size());
  for (InvoiceLine& line : lines) order.push_back(&line);
  std::sort(order.begin(), order.end(), [](const InvoiceLine* a, const InvoiceLine* b) {
    return std::tie(a->name, a->civilAide, a->period, a->key) <
           std::tie(b->name, b->civilAide, b->period, b->key);
  });
  std::vector<InvoiceLine> sorted;
  sorted.reserve(lines.size());
  for (InvoiceLine* line : order) sorted.push_back(std::move(*line));
  return sorted;
}

class Generation {
 public:
  Generation(orbalink::Store& store, Run run)
      : store_(store),
        run_(std::move(run)),
        invoices_(store.OpenFile("FACTURORG")),
        archive_(store.OpenFile("ARCHIVEBORDCAISSE")),
        activities_(store.OpenFile("ACTIVITES")),
        currency_(store),
        lookups_(store),
        texts_(ReadDepartmentTexts(store)) {
    const auto fundsFile = store.OpenFile("ORGPRISECHARGE");
    for (const std::string& fund : run_.funds) {
      funds_.push_back(ReadOrFail(*fundsFile, fund, Tr("the run names the fund {1}", {fund})));
    }
  }

  // Composes and writes the statements; their keys in printing order.
  std::vector<std::string> Bill(Kept& kept) {
    auto numbering = store_.OpenFile("NUMEROFACT")->ReadForUpdate(numerofact::kBordereau);
    long number = LastNumber(*numbering);
    std::vector<std::string> keys;
    for (const auto& [group, places] : kept.groups) {
      WriteStatements(group.first, group.second, places, kept.invoices, number, keys);
    }
    MarkBilled(kept.invoices, keys);
    if (!keys.empty()) {
      numbering->SetValue(numerofact::kDernier, std::to_string(number));
      numbering->DBWrite();
    }
    return keys;
  }

 private:
  static long LastNumber(const DynamicArray& numbering) {
    const std::string last = numbering.Value(numerofact::kDernier);
    if (last.empty()) return 0;
    const auto value = ParseHundredths(last);
    if (!value || *value < 0) {
      throw RunFailure(
          Tr("NUMEROFACT {1}: the last statement number \"{2}\" is not a whole "
             "number",
             {std::string(numerofact::kBordereau), last}));
    }
    return static_cast<long>(*value);
  }

  // The statements of one fund and activity: one, or several in a row when their table
  // rows are more than one statement holds. Each takes the next number; their keys are
  // added to keys in order, and each invoice notes its statement's place there. places are
  // the group's invoices in invoices, which come in key order.
  void WriteStatements(std::size_t fundIndex, const std::string& activity,
                       const std::vector<std::size_t>& places, std::vector<KeptInvoice>& invoices,
                       long& number, std::vector<std::string>& keys) {
    StatementTexts texts = texts_;
    AddFundTexts(texts, *funds_[fundIndex]);
    RefuseTextsTooLong(FundPlaces(run_.funds[fundIndex], texts));
    AddActivityTexts(texts, *ReadOrFail(*activities_, activity,
                                        Tr("invoice {1} names the activity {2}",
                                           {invoices[places.front()].key, activity})));
    RefuseTextsTooLong(ActivityPlaces(activity, texts));

    const bool statementInFrancs = currency_.Francs(run_.period);
    std::vector<InvoiceLine> lines;
    lines.reserve(places.size());
    for (std::size_t place : places) {
      const std::string& key = invoices[place].key;
      const auto item = invoices_->Read(key);
      const bool francs = currency_.Francs(item->Value(facturorg::kPeriode));
      lines.push_back(lookups_.Line(key, *item, francs, statementInFrancs));
    }
    // Sorted in a statement of its own, so that the unsorted lines are gone before the
    // statements are cut and laid out (a parameter lives to the end of its full expression).
    std::vector<InvoiceLine> sorted = InTableOrder(std::move(lines));
    // Every part is cut before the first is written, as each names how many there are; each
    // is then laid out, written and dropped in turn, so that one statement at a time is held
    // laid out.
    std::vector<CutStatement> statements;
    for (auto& part : SplitIntoStatements(std::move(sorted))) {
      for (auto& statement : CutForThePage(std::move(part))) {
        statements.push_back(std::move(statement));
      }
    }
    const long firstPart = number + 1;
    for (CutStatement& statement : statements) {
      std::vector<InvoiceLine>& printed = statement.lines;
      StatementHead head = Head(fundIndex, activity, ++number);
      head.parts = static_cast<long>(statements.size());
      head.firstPart = firstPart;
      RefuseExisting(head.key);
      std::string record = RecordText(ComposeArchive(head, texts, statement.LaidOut()));
      archive_->Write(head.key, record);
      HandOver(head.key, std::move(record));
      for (const InvoiceLine& line : printed) Find(invoices, line.key).statement = keys.size();
      keys.push_back(head.key);
      std::vector<InvoiceLine>().swap(printed);
    }
  }

  // A run printing while it archives lays this statement out on its own thread now, rather
  // than reading it back once the generation has committed.
  static void HandOver(const std::string& key, std::string record) {
    if (talbreno::StatementFeed* feed = talbreno::StatementFeed::OfThisThread()) {
      feed->Put({key, std::move(record)});
    }
  }

  static KeptInvoice& Find(std::vector<KeptInvoice>& invoices, const std::string& key) {
    const auto found = std::lower_bound(
        invoices.begin(), invoices.end(), key,
        [](const KeptInvoice& invoice, const std::string& sought) { return invoice.key < sought; });
    return *found;
  }

  StatementHead Head(std::size_t fundIndex, const std::string& activity, long number) {
    StatementHead head;
    head.number = number;
    head.entity = run_.entity;
    head.fund = run_.funds[fundIndex];
    head.activity = activity;
    head.period = run_.period;
    head.francs = currency_.Francs(run_.period);
    head.key = head.entity + head.activity + head.fund + head.period + StatementNumber(number);
    return head;
  }

  // A statement number that went backwards (NUMEROFACT restored from an older copy, say)
  // would replace a statement already sent to its fund: the run stops instead.
  void RefuseExisting(const std::string& key) {
    try {
      archive_->Read(key);
    } catch (const talbreno::Error& error) {
      if (error.Number() == talbreno::kErrNotFound) return;
      throw;
    }
    throw RunFailure(
        Tr("the statement {1} is archived already: the last statement number in "
           "NUMEROFACT {2} is behind the archive",
           {key, std::string(numerofact::kBordereau)}));
  }

  // Marks every invoice with its statement, all statements together in key order: the
  // invoices' items and index entries are then rewritten page after page, not at random.
  void MarkBilled(const std::vector<KeptInvoice>& invoices, const std::vector<std::string>& keys) {
    for (const KeptInvoice& invoice : invoices) {
      const auto item = invoices_->ReadForUpdate(invoice.key);
      item->SetValue(facturorg::kBordereau, keys[invoice.statement]);
      invoices_->Write(invoice.key, item->Value());
    }
  }

  orbalink::Store& store_;
  Run run_;
  std::shared_ptr<File> invoices_;
  std::shared_ptr<File> archive_;
  std::shared_ptr<File> activities_;
  PeriodCurrencies currency_;
  Lookups lookups_;
  StatementTexts texts_;
  std::vector<std::shared_ptr<talbreno::Record>> funds_;
};

}  // namespace

void GenereArchiveTalbreno(orbalink::Store& store, const std::vector<std::string>& arguments,
                           std::vector<std::string>& messages) {
  const Run run = ReadArguments(arguments);
  Generation generation(store, run);
  const auto tempo = store.OpenFile(talbreno::workitems::kFile);
  Kept kept = KeptInvoices(*store.OpenFile("FACTURORG"), SelectionKeys(*tempo, run.user), run);
  const std::size_t billed = kept.invoices.size();

  const std::vector<std::string> keys = generation.Bill(kept);
  DynamicArray list;
  for (std::size_t k = 0; k < keys.size(); ++k) list.SetValue(1, static_cast<long>(k) + 1, keys[k]);
  tempo->Write(talbreno::workitems::StatementListKey(run.user), list.Value());
  messages.push_back(std::to_string(keys.size()) + " statement(s) written, " +
                     std::to_string(billed) + " invoice(s) billed");
}

void RegisterPrograms(orbalink::Store& store) {
  store.RegisterProgram(kGenereArchive, GenereArchiveTalbreno);
}

}  // namespace server
