#include <algorithm>
#include <cstdint>
#include <cstring>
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
#include "server/LongMonth.h"
#include "server/Lookups.h"
#include "server/Money.h"
#include "server/Server.h"
#include "server/SetAside.h"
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

// A fund and activity's invoices to bill. Their texts are set aside under its number
// (server/SetAside.h) from the check until its statements take them back; then each
// statement's invoices are set aside with its place, until the invoices are marked. The run
// holds no invoice of the month but those of the statement it lays out (of the fund and
// activity's month, when one statement holds it).
struct KeptGroup {
  std::size_t aside = 0;
  std::string firstKey;  // to name in a failure about the group itself
  std::size_t count = 0;
};

// The groups in printing order: funds as the run names them, then activity codes.
using Kept = std::map<std::pair<std::size_t, std::string>, KeptGroup>;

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
// selection's order; each statement sorts its own rows. Each kept invoice's text is set aside
// with its group's.
Kept KeptInvoices(File& invoices, std::vector<std::string> keys, const Run& run, SetAside& aside) {
  // Sorted where they are rather than copied into a set: the selection is held once.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  Kept kept;
  for (const std::string& key : keys) {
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
    const auto [group, made] = kept.try_emplace({fundIndex, item->Value(facturorg::kActivite)});
    if (made) group->second = {aside.NewGroup(), key, 0};
    aside.Put(group->second.aside, key, item->Value());
    ++group->second.count;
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
  std::vector<std::string> Bill(const Kept& kept, SetAside& aside) {
    auto numbering = store_.OpenFile("NUMEROFACT")->ReadForUpdate(numerofact::kBordereau);
    long number = LastNumber(*numbering);
    std::vector<std::string> keys;
    std::vector<std::size_t> marks;
    for (const auto& [name, group] : kept) {
      WriteStatements(name.first, name.second, group, aside, number, keys, marks);
    }
    MarkBilled(aside, marks, keys);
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
  // added to keys in order, and each one's invoices are set aside in key order, with its
  // place there, in a group of marks added to marks.
  void WriteStatements(std::size_t fundIndex, const std::string& activity, const KeptGroup& group,
                       SetAside& aside, long& number, std::vector<std::string>& keys,
                       std::vector<std::size_t>& marks) {
    const Statements statements{fundIndex, activity, GroupTexts(fundIndex, activity, group),
                                number + 1};
    const bool statementInFrancs = currency_.Francs(run_.period);
    const auto lines = [&](const LongMonth::LineTaker& take) {
      aside.Take(group.aside, [&](std::string_view key, std::string_view text) {
        const talbreno::DynamicArray item{std::string(text)};
        const bool francs = currency_.Francs(item.Value(facturorg::kPeriode));
        take(lookups_.Line(std::string(key), item, francs, statementInFrancs));
      });
    };
    // Every part is cut before the first is written, as each names how many there are; each
    // is then laid out, written and dropped in turn, so that one statement at a time is held
    // laid out. A month longer than a statement is cut on the side, so that it is never held
    // whole.
    if (group.count > kMaxStatementRows) {
      LongMonth month(aside, lines);
      for (std::size_t part = 0; part < month.Statements(); ++part) {
        CutStatement statement = month.Next();
        Write(statements, month.Statements(), statement, aside, number, keys, marks);
      }
      return;
    }
    std::vector<InvoiceLine> held;
    held.reserve(group.count);
    lines([&](InvoiceLine line) { held.push_back(std::move(line)); });
    std::vector<CutStatement> cut;
    for (auto& part : SplitIntoStatements(InTableOrder(std::move(held)))) {
      for (auto& statement : CutForThePage(std::move(part))) cut.push_back(std::move(statement));
    }
    for (CutStatement& statement : cut) {
      Write(statements, cut.size(), statement, aside, number, keys, marks);
    }
  }

  // What a fund and activity's statements share.
  struct Statements {
    std::size_t fundIndex;
    const std::string& activity;
    StatementTexts texts;
    long firstPart;
  };

  StatementTexts GroupTexts(std::size_t fundIndex, const std::string& activity,
                            const KeptGroup& group) {
    StatementTexts texts = texts_;
    AddFundTexts(texts, *funds_[fundIndex]);
    RefuseTextsTooLong(FundPlaces(run_.funds[fundIndex], texts));
    AddActivityTexts(
        texts, *ReadOrFail(*activities_, activity,
                           Tr("invoice {1} names the activity {2}", {group.firstKey, activity})));
    RefuseTextsTooLong(ActivityPlaces(activity, texts));
    return texts;
  }

  // One statement of parts: laid out, written, handed over and dropped.
  void Write(const Statements& statements, std::size_t parts, CutStatement& statement,
             SetAside& aside, long& number, std::vector<std::string>& keys,
             std::vector<std::size_t>& marks) {
    StatementHead head = Head(statements.fundIndex, statements.activity, ++number);
    head.parts = static_cast<long>(parts);
    head.firstPart = statements.firstPart;
    RefuseExisting(head.key);
    std::string record = RecordText(ComposeArchive(head, statements.texts, statement.LaidOut()));
    archive_->Write(head.key, record);
    HandOver(head.key, std::move(record));
    std::vector<std::string> printed;
    printed.reserve(statement.lines.size());
    for (InvoiceLine& line : statement.lines) printed.push_back(std::move(line.key));
    std::vector<InvoiceLine>().swap(statement.lines);
    std::sort(printed.begin(), printed.end());
    const std::size_t group = aside.NewGroup();
    const std::string place = PlaceText(keys.size());
    for (const std::string& key : printed) aside.Put(group, key, place);
    marks.push_back(group);
    keys.push_back(head.key);
  }

  // A statement's place in the run's keys as set aside: its four bytes.
  static std::string PlaceText(std::size_t place) {
    const auto value = static_cast<std::uint32_t>(place);
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
  }

  static std::size_t PlaceOf(std::string_view text) {
    std::uint32_t place = 0;
    std::memcpy(&place, text.data(), sizeof place);
    return place;
  }

  // A run printing while it archives lays this statement out on its own thread now, rather
  // than reading it back once the generation has committed.
  static void HandOver(const std::string& key, std::string record) {
    if (talbreno::StatementFeed* feed = talbreno::StatementFeed::OfThisThread()) {
      feed->Put({key, std::move(record)});
    }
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
  void MarkBilled(SetAside& aside, const std::vector<std::size_t>& marks,
                  const std::vector<std::string>& keys) {
    std::vector<std::pair<std::string, std::size_t>> stretch;
    stretch.reserve(kStretch);
    aside.TakeMerged(marks, [&](std::string_view key, std::string_view place) {
      stretch.emplace_back(key, PlaceOf(place));
      if (stretch.size() == kStretch) MarkStretch(stretch, keys);
    });
    MarkStretch(stretch, keys);
  }

  // A stretch of invoices is read before any of it is written: the store steps from one item
  // to the next while nothing changes, but finds the item after a write from the root of its
  // table, and a read just before its write spares the write a read of its own.
  static constexpr std::size_t kStretch = 256;

  void MarkStretch(std::vector<std::pair<std::string, std::size_t>>& stretch,
                   const std::vector<std::string>& keys) {
    std::vector<std::shared_ptr<talbreno::Record>> items;
    items.reserve(stretch.size());
    for (const auto& [key, place] : stretch) items.push_back(invoices_->ReadForUpdate(key));
    for (std::size_t at = 0; at < stretch.size(); ++at) {
      items[at]->SetValue(facturorg::kBordereau, keys[stretch[at].second]);
      invoices_->Write(stretch[at].first, items[at]->Value());
    }
    stretch.clear();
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
  SetAside aside;
  const Kept kept =
      KeptInvoices(*store.OpenFile("FACTURORG"), SelectionKeys(*tempo, run.user), run, aside);
  std::size_t billed = 0;
  for (const auto& [name, group] : kept) billed += group.count;

  const std::vector<std::string> keys = generation.Bill(kept, aside);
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
