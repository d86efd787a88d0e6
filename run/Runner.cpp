#include "run/Runner.h"

#include "base/Text.h"
#include "control/Variables.h"
#include "data/DatabaseWrapper.h"
#include "data/DbError.h"
#include "orbalink/Orbalink.h"
#include "run/Checks.h"
#include "run/WatchedDatabase.h"
#include "server/Files.h"

namespace talbreno::run {
namespace {

// The funds as elements 1 to 4 of the query object, the unused ones empty.
DynamicArray FundList(const std::vector<std::string>& funds) {
  DynamicArray list;
  for (std::size_t i = 0; i < 4; ++i) {
    list.SetValue(static_cast<long>(i) + 1, i < funds.size() ? funds[i] : "");
  }
  return list;
}

Outcome Refusing(const Refusal& refusal) {
  Outcome outcome;
  outcome.kind = OutcomeKind::kRefused;
  outcome.refusal = refusal;
  return outcome;
}

Outcome Failing(FailureStage stage, const std::exception& failure) {
  Outcome outcome;
  outcome.kind = OutcomeKind::kFailed;
  outcome.Fail(stage, NumberOf(failure), failure.what());
  outcome.failureCount = 1;
  return outcome;
}

// The run's skipped failures join what the watchers saw, and decide how it ended.
void Conclude(Outcome& outcome, bool previewing) {
  outcome.skipped = Variables::SkippedFailures;
  for (const SkippedFailure& failure : outcome.skipped) {
    outcome.Fail(FailureStage::kStep, failure.number, failure.message);
  }
  outcome.failureCount =
      std::max<std::size_t>(Variables::SkippedFailureCount, outcome.failure ? 1 : 0);
  if (outcome.failure) {
    outcome.kind = OutcomeKind::kFailed;
  } else if (outcome.stopped) {
    outcome.kind = OutcomeKind::kStopped;
  } else if (!outcome.printer) {
    outcome.kind = OutcomeKind::kNoPrinter;
  } else if (outcome.statements == 0) {
    outcome.kind = OutcomeKind::kNothingToPrint;
  } else {
    outcome.kind = previewing ? OutcomeKind::kPreviewed : OutcomeKind::kPrinted;
  }
}

// While it lives, the run state's utility answers the printer choice with printer, without
// asking the user, and leaves dates to the utility it stands in for: the run that prints a
// previewed run goes to the printer the user chose for the preview.
class RepeatedChoice : public Utility {
 public:
  RepeatedChoice(std::int16_t printer, std::shared_ptr<Utility> asking)
      : printer_(printer), asking_(std::move(asking)) {}

  std::string ChoosePrinter(const std::string&) override { return std::to_string(printer_); }
  std::string DateToNumber(const std::string& date) override {
    if (!asking_) throw Error(kErrObjectNotSet, "TheUtility is not set (object is nothing)");
    return asking_->DateToNumber(date);
  }

  // Puts it in place of the run state's utility while work runs, however work ends.
  template <class Work>
  static void InPlace(std::int16_t printer, Work&& work) {
    const PutBack asking{Variables::TheUtility.shared()};
    Variables::TheUtility = std::make_shared<RepeatedChoice>(printer, asking.utility);
    work();
  }

 private:
  struct PutBack {
    std::shared_ptr<Utility> utility;
    ~PutBack() { Variables::TheUtility = utility; }
  };

  std::int16_t printer_;
  std::shared_ptr<Utility> asking_;
};

}  // namespace

orbalink::Store* StoreOf(Database& database) {
  Database* current = &database;
  while (auto* wrapper = dynamic_cast<DatabaseWrapper*>(current)) current = &wrapper->Wrapped();
  return dynamic_cast<orbalink::Store*>(current);
}

Runner::Runner(Platform& platform, Host& host)
    : host_(host), platform_(platform, host), control_(platform_, host) {}

Outcome Runner::Print(const Request& request, std::shared_ptr<Database> database) {
  // As the control's Impression would fail at its first file.
  if (!database) {
    return Failing(FailureStage::kOpening,
                   Error(kErrObjectNotSet, "TheDatabase is not set (object is nothing)"));
  }
  try {
    CheckRequest(request);
  } catch (const Refused& refused) {
    return Refusing(refused.refusal());
  }
  orbalink::Store* store = StoreOf(*database);
  if (store == nullptr) return Refusing({RefusalReason::kNotAStore, Code::kNone, {}});
  std::unique_ptr<orbalink::Held> lock;
  std::string user;
  try {
    CheckCodesKnown(*store, request);
    CheckTextsFit(*store, request);
    // Two runs of one login share its work items: the second waits for the first to end.
    user = text::UCase(platform_.UserName());
    lock = store->LockLogin(user, request.wait, [&] { host_.WaitingForAnotherRun(user); });
  } catch (const Refused& refused) {
    return Refusing(refused.refusal());
  } catch (const std::exception& failure) {
    return Failing(FailureStage::kPreparing, failure);
  }
  Outcome outcome = RunOnce(request, database, *store, request.preview);
  if (outcome.kind != OutcomeKind::kPreviewed || !host_.PrintsAfterPreview(outcome)) {
    return outcome;
  }
  RepeatedChoice::InPlace(*outcome.printer,
                          [&] { outcome = RunOnce(request, database, *store, false); });
  return outcome;
}

Outcome Runner::RunOnce(const Request& request, const std::shared_ptr<Database>& database,
                        orbalink::Store& store, bool previewing) {
  Outcome outcome;
  control_.W_Periode = request.period;
  control_.W_Entite = request.entity;
  control_.W_Act = request.activity;
  control_.W_Reprise = request.reprint;
  const std::string user = text::UCase(platform_.UserName());
  control_.TheDatabase(std::make_shared<WatchedDatabase>(database, user, outcome));
  platform_.StartRun(
      outcome, previewing, request,
      AttributeOf(store, "TABLES", server::tables::kDepartement, server::tables::kNom), store);
  // The generation runs on a second thread only against the store itself: a host's own
  // database object, wrapped around it, may not be safe to call from another thread.
  const bool storeItself = dynamic_cast<orbalink::Store*>(database.get()) != nullptr;
  control_.StartRun(outcome, request, previewing ? &store : nullptr, storeItself);
  DynamicArray funds = FundList(request.funds);
  try {
    control_.Impression(funds);
  } catch (const std::exception& failure) {
    // Only the opening of the run's files fails back to the host: nothing was printed.
    outcome.Fail(FailureStage::kOpening, NumberOf(failure), failure.what());
  }
  outcome.printed = Variables::StatementsPrinted;
  outcome.stopped = Variables::RunStopped;
  // A dropped document reached no printer: nothing of it counts as printed.
  if (Variables::DocumentIncomplete) {
    outcome.statements = 0;
    outcome.invoices = 0;
    outcome.pages = 0;
  }
  control_.EndRun();
  platform_.EndRun();
  // A run that could not open its files released nothing: the host's database is given back
  // as it was handed in, unwatched, since the outcome it noted into ends here.
  if (Variables::TheDatabase) Variables::TheDatabase = database;
  outcome.printer = platform_.ChosenPrinter();
  if (outcome.printer) outcome.where = host_.Destination(*outcome.printer);
  Conclude(outcome, previewing);
  return outcome;
}

}  // namespace talbreno::run
