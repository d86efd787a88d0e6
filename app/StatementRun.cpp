#include "app/StatementRun.h"

#include <stdexcept>

#include "app/Checks.h"
#include "app/ConsolePlatform.h"
#include "app/ExitCode.h"
#include "app/Interrupts.h"
#include "app/NothingToPrint.h"
#include "app/Printers.h"
#include "app/ServerSide.h"
#include "app/StatementSummary.h"
#include "app/Translation.h"
#include "control/Variables.h"
#include "orbalink/Orbalink.h"
#include "platform/PrinterCollection.h"
#include "run/Checks.h"
#include "run/Runner.h"

namespace talbreno::app {
namespace {

std::string Statements(long count) {
  return TrCount("{1} statement", "{1} statements", count);
}

std::string Pages(long count) {
  return TrCount("{1} page", "{1} pages", count);
}

platform::PrinterSettings Settings(const RunRequest& request) {
  platform::PrinterSettings settings;
  if (request.output) {
    settings.pdfFile = settings.textFile = *request.output;
  } else {
    settings.pdfFile = DefaultOutput(request, ".pdf");
    settings.textFile = DefaultOutput(request, ".txt");
  }
  return settings;
}

std::string Where(const platform::PrinterCollection& printers, std::int16_t index) {
  const auto current = static_cast<std::size_t>(index);
  const std::optional<std::filesystem::path> file = printers.FileOf(current);
  if (!file) return Tr("printer {1}", {printers.Names().at(current)});
  return *file == platform::kStandardOutput ? std::string(Tr("the standard output"))
                                            : std::filesystem::absolute(*file).string();
}

// The run's first failure in the command line's words; the others counted after it.
std::string FailureLine(const run::Outcome& outcome, const RunRequest& request) {
  const run::Failure& failure = *outcome.failure;
  std::string line;
  switch (failure.stage) {
    case run::FailureStage::kOpening:
      line = Tr("cannot open the run's files in {1}: {2}",
                {orbalink::ShownName(request.database.string()), failure.message});
      break;
    case run::FailureStage::kSelection:
      line = Tr("the selection failed: {1}", {failure.message});
      break;
    case run::FailureStage::kWorkList:
      line = Tr("cannot read the statements the run archived: {1}", {failure.message});
      break;
    case run::FailureStage::kPrinting:
      line = Tr("printing failed: {1}", {failure.message});
      break;
    case run::FailureStage::kPreparing:
    case run::FailureStage::kGeneration:
    case run::FailureStage::kStep:
      line = failure.message;
      break;
  }
  const std::size_t shown = outcome.skipped.size();
  if (outcome.failureCount > 1) {
    const auto others = static_cast<long>(outcome.failureCount - 1);
    const std::size_t more = outcome.failureCount - shown;
    line +=
        " (" +
        (more > 0
             ? TrCount("and {1}, {2} not shown", "and {1}, {2} not shown", static_cast<long>(more),
                       {TrCount("{1} other failure", "{1} other failures", others),
                        std::to_string(more)})
             : Tr("and {1}", {TrCount("{1} other failure", "{1} other failures", others)})) +
        ")";
  }
  return line;
}

// The command that prints a run's statements again: every activity of its funds and period.
std::string ReprintCommand(const RunRequest& request) {
  std::string command = "talbreno reprint --db " +
                        ShellQuoted(orbalink::ShownName(request.database.string())) + " --period " +
                        request.period + " --entity " + request.entity;
  for (const std::string& fund : request.funds) command += " --fund " + fund;
  if (request.printer) command += " --printer " + ShellQuoted(*request.printer);
  if (request.onPdfFilePrinter) command += " --printer PDF";
  if (request.output) command += " --output " + ShellQuoted(request.output->string());
  if (request.replace) command += " --force";
  return command;
}

// The archived statements, the first few by key.
void ListArchived(const run::Outcome& log, Console& console) {
  constexpr std::size_t kShown = 12;
  for (std::size_t k = 0; k < log.archived.size() && k < kShown; ++k) {
    console.err << " " << log.archived[k];
  }
  if (log.archived.size() > kShown) console.err << " ...";
  console.err << "\n";
}

// A failed or stopped run that had archived statements has billed their invoices: say which,
// and how to have them on paper. Its document is delivered only whole: a document delivered
// before a later failure (the work list that could not be deleted) holds them all, and is
// said to, so that nobody sends them twice; any other was dropped, and the reprint prints
// them all. The reprint's output is free, or named with --force by the run already.
void TellRecovery(const run::Outcome& log, const RunRequest& request, Console& console) {
  const std::string& where = log.where;
  // A preview bills nothing, whatever failed: there is nothing to recover.
  if (request.preview) return;
  if (log.billingUnknown) {
    console.err << "talbreno: "
                << Tr("the database failed while keeping the run's billing: whether its "
                      "statements were archived shows once it works again; then print those it "
                      "kept with:")
                << "\n  " << ReprintCommand(request)
                << "\ntalbreno: " << Tr("and bill the rest with this command again") << "\n";
    return;
  }
  if (log.archived.empty()) return;
  const std::string archived = Statements(static_cast<long>(log.archived.size()));
  if (log.delivered) {
    console.err << "talbreno: "
                << Tr("the run archived {1} and billed their invoices, and printed them to "
                      "{2}:",
                      {archived, where});
    ListArchived(log, console);
    console.err << "talbreno: "
                << Tr("that document holds every one of them whole: do not print them again")
                << "\n";
    return;
  }
  const auto whole = static_cast<long>(log.printed.size());
  // Every statement printed whole, the document itself failed (its file, its record).
  const bool allWhole = whole == static_cast<long>(log.archived.size());
  console.err << "talbreno: "
              << (allWhole ? Tr("the run archived {1} and billed their invoices, and printed "
                                "them whole, but their document was not delivered:",
                                {archived})
                           : Tr("the run archived {1} and billed their invoices, but they were "
                                "not all printed:",
                                {archived}));
  ListArchived(log, console);
  if (!allWhole) {
    console.err << "talbreno: "
                << Tr("no document was delivered: it held {1} of them whole, and a document "
                      "goes out only with every statement of its run",
                      {std::to_string(whole)})
                << "\n";
  }
  console.err << "talbreno: "
              << (log.stopped ? Tr("print them with:")
                              : Tr("once the cause is mended, print them again with:"))
              << "\n  " << ReprintCommand(request) << "\n";
}

// A run the user stopped: what it left, then a last line saying so.
ExitCode ReportStop(const run::Outcome& outcome, const RunRequest& request, Console& console) {
  TellRecovery(outcome, request, console);
  const int signal = Interrupts::Received();
  const std::string by = Interrupts::NameOf(signal);
  console.err << "talbreno: "
              << (!outcome.archived.empty() ? Tr("stopped by {1} before the statements it "
                                                 "billed were printed",
                                                 {by})
                  : request.reprint         ? Tr("stopped by {1}; nothing was printed", {by})
                                    : Tr("stopped by {1}; nothing was billed or printed", {by}))
              << "\n";
  return static_cast<ExitCode>(128 + (signal != 0 ? signal : 2));
}

// A file printer chosen without --output, by --printer or at the menu, writes its default
// file in the current folder; that file is checked before billing as --output would be.
void CheckDefaultOutput(const platform::PrinterCollection& printers, std::size_t chosen,
                        const RunRequest& request) {
  if (const auto file = printers.FileOf(chosen)) {
    CheckOutputFile(*file, request.database, request.replace);
  }
}

// Nothing printed, and no failure: the message box has been shown (why, the command line
// tells), or a reprint found nothing archived.
void ReportNothing(const run::Outcome& outcome, const RunRequest& request, const std::string& why,
                   Console& console) {
  if (!outcome.messages.empty()) {
    if (!why.empty()) console.err << "talbreno: " << why << "\n";
    return;
  }
  const std::string entity =
      request.activity.empty() ? Tr("entity {1}", {request.entity})
                               : Tr("entity {1}, activity {2}", {request.entity, request.activity});
  console.err << "talbreno: "
              << (request.reprint
                      ? Tr("nothing printed: no archived statement of {1} for these funds in {2}",
                           {entity, request.period})
                  : why.empty() ? Tr("nothing printed: no statement of {1} for these funds in {2}",
                                     {entity, request.period})
                                : Tr("nothing printed: {1}", {why}))
              << "\n";
}

// What the run asks of the console: where a printer writes, the wait for another run, and on
// a terminal the counts as they grow.
class ConsoleHost : public run::Host {
 public:
  ConsoleHost(const platform::PrinterCollection& printers, const RunRequest& request,
              Console& console)
      : printers_(printers), request_(request), console_(console) {}

  std::string Destination(std::int16_t printer) const override { return Where(printers_, printer); }

  void WaitingForAnotherRun(const std::string& login) override {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(request_.wait).count();
    console_.err
        << "talbreno: "
        << Tr("another run of {1} on {2} is in progress; waiting up to {3} s for it to end",
              {login, orbalink::ShownName(request_.database.string()), std::to_string(seconds)})
        << "\n";
  }

  bool StopRequested() override { return Interrupts::Received() != 0; }

  void Progress(const run::Outcome& soFar) override {
    if (!console_.showProgress) return;
    shown_ = true;
    // A first printing knows how many statements the generation archived; a reprint counts.
    const auto total = static_cast<long>(soFar.archived.size());
    const std::string statements =
        total > 0 ? TrCount("{1}/{2} statement", "{1}/{2} statements", total,
                            {std::to_string(soFar.statements), std::to_string(total)})
                  : TrCount("{1} statement", "{1} statements", soFar.statements);
    console_.err << "\r"
                 << Tr("printed {1}, {2}",
                       {statements, TrCount("{1} page", "{1} pages", soFar.pages)})
                 << std::flush;
  }

  // Ends the progress line, when one was shown.
  void EndProgress() {
    if (shown_) console_.err << "\n";
  }

 private:
  const platform::PrinterCollection& printers_;
  const RunRequest& request_;
  Console& console_;
  bool shown_ = false;
};

ExitCode Report(const run::Outcome& outcome, const RunRequest& request, const std::string& why,
                Console& console) {
  switch (outcome.kind) {
    case run::OutcomeKind::kRefused:
      throw BadInput(Worded(*outcome.refusal));
    case run::OutcomeKind::kFailed:
      // Before the run began (the login's lock, the database read for the checks): a failure
      // of its own, with nothing archived to recover.
      if (outcome.failure->stage == run::FailureStage::kPreparing) {
        throw std::runtime_error(outcome.failure->message);
      }
      TellRecovery(outcome, request, console);
      console.err << "talbreno: " << FailureLine(outcome, request) << "\n";
      return ExitCode::kFailure;
    case run::OutcomeKind::kStopped:
      return ReportStop(outcome, request, console);
    case run::OutcomeKind::kNoPrinter:
      // The utility has said so already.
      return ExitCode::kNothingPrinted;
    case run::OutcomeKind::kNothingToPrint:
      ReportNothing(outcome, request, why, console);
      return ExitCode::kNothingPrinted;
    case run::OutcomeKind::kPreviewed:
    case run::OutcomeKind::kPrinted:
      break;
  }
  // With the document on the standard output, the report goes with the messages.
  std::ostream& report = request.output == platform::kStandardOutput ? console.err : console.out;
  const std::string counts = Statements(outcome.statements);
  if (outcome.kind == run::OutcomeKind::kPreviewed) {
    report << Tr("Preview: the statements as they will print; their numbers are provisional")
           << "\n";
    for (const StatementSummary& summary : outcome.previewed) WriteSummary(summary, report);
    report << Tr("Previewed {1} ({2}) to {3}; nothing was billed",
                 {counts, Pages(outcome.pages), outcome.where})
           << "\n";
    return ExitCode::kDone;
  }
  report << Tr("Printed {1} ({2}) to {3}", {counts, Pages(outcome.pages), outcome.where}) << "\n";
  return ExitCode::kDone;
}

}  // namespace

std::string ShellQuoted(const std::string& word) {
  if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789_-./=:,+@%") == std::string::npos) {
    return word;
  }
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::filesystem::path DefaultOutput(const RunRequest& request, const std::string& extension) {
  return request.outputFolder / run::DefaultDocumentName(RunOf(request), extension);
}

run::Request RunOf(const RunRequest& request) {
  run::Request run;
  run.period = request.period;
  run.entity = request.entity;
  run.activity = request.activity;
  run.funds = request.funds;
  run.reprint = request.reprint;
  run.preview = request.preview;
  run.wait = request.wait;
  return run;
}

void CheckRequest(const RunRequest& request) {
  try {
    run::CheckRequest(RunOf(request));
  } catch (const run::Refused& refused) {
    throw BadInput(Worded(refused.refusal()));
  }
  CheckExistingDatabase(request.database);
  if (request.output) CheckOutputFile(*request.output, request.database, request.replace);
}

ExitCode RunStatements(const RunRequest& request, Console& console) {
  CheckRequest(request);
  const std::unique_ptr<platform::Spooler> spooler = platform::CupsSpooler();
  return RunStatements(request, *spooler, console);
}

ExitCode RunStatements(const RunRequest& request, platform::Spooler& spooler, Console& console) {
  // Until the store is closed: its last writes are the run's too.
  const Interrupts interrupts;
  CheckRequest(request);
  // Opened first: a file that is not a Talbreno database is refused before anything is
  // made beside it. On a server, another workstation's generation is waited for as long as
  // another run of the login would be.
  const std::shared_ptr<orbalink::Store> store = OpenExistingStore(request.database, request.wait);
  PrepareStore(*store);
  return RunStatements(request, store, spooler, console);
}

ExitCode RunStatements(const RunRequest& request, std::shared_ptr<Database> database,
                       platform::Spooler& spooler, Console& console) {
  CheckRequest(request);
  const platform::PrinterSettings settings = Settings(request);
  platform::PrinterCollection printers(spooler, settings);
  std::optional<std::int16_t> chosen;
  if (request.printer) chosen = ResolvePrinter(printers, *request.printer);
  if (request.onPdfFilePrinter || (request.preview && !chosen)) {
    chosen = printers.PdfFilePrinter();
  }
  if (request.preview && !printers.FileOf(static_cast<std::size_t>(*chosen))) {
    throw BadInput(Tr("a preview goes to a file, printer {1} is not one: choose PDF or MATRIC",
                      {printers.Names()[*chosen]}));
  }
  if (chosen && !request.output) {
    CheckDefaultOutput(printers, static_cast<std::size_t>(*chosen), request);
  }

  // One command is one session of the control: the run state starts fresh and goes with it.
  const Variables::Session session;
  const Interrupts interrupts;
  ConsolePlatform platform(printers, console, chosen, [&](std::size_t index) {
    if (!request.output) CheckDefaultOutput(printers, index, request);
  });
  ConsoleHost host(printers, request, console);
  run::Runner runner(platform, host);
  const run::Outcome outcome = runner.Print(RunOf(request), database);
  host.EndProgress();
  std::string why;
  // Nothing to bill, or nothing left to bill once the server came to it: the invoices the
  // run selected may have been billed meanwhile by a run on another workstation.
  if (outcome.kind == run::OutcomeKind::kNothingToPrint && !request.reprint) {
    if (orbalink::Store* store = run::StoreOf(*database)) why = WhyNothingToPrint(*store, request);
  }
  return Report(outcome, request, why, console);
}

}  // namespace talbreno::app
