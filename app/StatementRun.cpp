#include "app/StatementRun.h"

#include <stdexcept>

#include "app/Checks.h"
#include "app/ConsolePlatform.h"
#include "app/ExitCode.h"
#include "app/NothingToPrint.h"
#include "app/Printers.h"
#include "app/ProgressControl.h"
#include "app/RunDataChecks.h"
#include "app/ServerSide.h"
#include "app/StatementSummary.h"
#include "app/Translation.h"
#include "app/WatchedDatabase.h"
#include "base/Text.h"
#include "control/Variables.h"
#include "orbalink/Orbalink.h"
#include "platform/PrinterCollection.h"
#include "platform/RunLock.h"
#include "platform/SystemUserName.h"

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

// The funds as elements 1 to 4 of the query object, the unused ones empty.
DynamicArray FundList(const std::vector<std::string>& funds) {
  DynamicArray list;
  for (std::size_t i = 0; i < 4; ++i) {
    list.SetValue(static_cast<long>(i) + 1, i < funds.size() ? funds[i] : "");
  }
  return list;
}

std::string Where(const platform::PrinterCollection& printers) {
  const std::size_t current = printers.CurrentIndex();
  const std::optional<std::filesystem::path> file = printers.FileOf(current);
  if (!file) return Tr("printer {1}", {printers.Names()[current]});
  return *file == platform::kStandardOutput ? std::string(Tr("the standard output"))
                                            : std::filesystem::absolute(*file).string();
}

// The run's skipped failures join what the host's own collaborators saw.
void NoteSkippedFailures(RunLog& log) {
  for (const SkippedFailure& failure : Variables::SkippedFailures) log.Fail(failure.message);
  const std::size_t more = Variables::SkippedFailureCount - Variables::SkippedFailures.size();
  if (log.failure && Variables::SkippedFailureCount > 1) {
    const auto others = static_cast<long>(Variables::SkippedFailureCount - 1);
    *log.failure +=
        " (" +
        (more > 0 ? Tr("and {1}, {2} not shown",
                       {TrCount("{1} other failure", "{1} other failures", others),
                        std::to_string(more)})
                  : Tr("and {1}", {TrCount("{1} other failure", "{1} other failures", others)})) +
        ")";
  }
}

// The command that prints a run's statements again: every activity of its funds and period.
std::string ReprintCommand(const RunRequest& request) {
  std::string command = "talbreno reprint --db " + ShellQuoted(request.database.string()) +
                        " --period " + request.period + " --entity " + request.entity;
  for (const std::string& fund : request.funds) command += " --fund " + fund;
  if (request.printer) command += " --printer " + ShellQuoted(*request.printer);
  if (request.onPdfFilePrinter) command += " --printer PDF";
  if (request.output) command += " --output " + ShellQuoted(request.output->string());
  if (request.replace) command += " --force";
  return command;
}

// A failed run that had archived statements has billed their invoices: say which, and how
// to have them on paper. A document delivered whole is said to be, so that a failure after
// it (the work list that could not be deleted) does not send the statements twice.
void TellRecovery(const RunLog& log, const RunRequest& request, const std::string& where,
                  Console& console) {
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
  constexpr std::size_t kShown = 12;
  const std::string archived = Statements(static_cast<long>(log.archived.size()));
  console.err << "talbreno: "
              << (log.delivered
                      ? Tr("the run archived {1} and billed their invoices, and printed them to "
                           "{2}:",
                           {archived, where})
                      : Tr("the run archived {1} and billed their invoices, but they were not all "
                           "printed:",
                           {archived}));
  for (std::size_t k = 0; k < log.archived.size() && k < kShown; ++k) {
    console.err << " " << log.archived[k];
  }
  if (log.archived.size() > kShown) console.err << " ...";
  console.err << "\ntalbreno: "
              << (log.delivered ? Tr("it failed afterwards; should one be missing from the "
                                     "document, print them again with:")
                                : Tr("once the cause is mended, print them again with:"))
              << "\n  " << ReprintCommand(request) << "\n";
}

// A file printer chosen without --output, by --printer or at the menu, writes its default
// file in the current folder; that file is checked before billing as --output would be.
void CheckDefaultOutput(const platform::PrinterCollection& printers, std::size_t chosen,
                        const RunRequest& request) {
  if (const auto file = printers.FileOf(chosen)) {
    CheckOutputFile(*file, request.database, request.replace);
  }
}

ExitCode Report(const RunLog& log, const RunRequest& request, const std::string& where,
                const std::vector<StatementSummary>& summaries, const std::string& why,
                Console& console) {
  if (log.failure) {
    TellRecovery(log, request, where, console);
    console.err << "talbreno: " << *log.failure << "\n";
    return ExitCode::kFailure;
  }
  // The utility has said so already.
  if (!log.printerChosen) return ExitCode::kNothingPrinted;
  // The message box has been shown; why, the command line tells.
  if (!log.messages.empty()) {
    if (!why.empty()) console.err << "talbreno: " << why << "\n";
    return ExitCode::kNothingPrinted;
  }
  if (log.statements == 0) {
    const std::string entity = request.activity.empty() ? Tr("entity {1}", {request.entity})
                                                        : Tr("entity {1}, activity {2}",
                                                             {request.entity, request.activity});
    console.err << "talbreno: "
                << (request.reprint
                        ? Tr("nothing printed: no archived statement of {1} for these funds in {2}",
                             {entity, request.period})
                    : why.empty()
                        ? Tr("nothing printed: no statement of {1} for these funds in {2}",
                             {entity, request.period})
                        : Tr("nothing printed: {1}", {why}))
                << "\n";
    return ExitCode::kNothingPrinted;
  }
  // With the document on the standard output, the report goes with the messages.
  std::ostream& report = request.output == platform::kStandardOutput ? console.err : console.out;
  if (request.preview) {
    report << Tr("Preview: the statements as they will print; their numbers are provisional")
           << "\n";
    for (const StatementSummary& summary : summaries) WriteSummary(summary, report);
    report << Tr("Previewed {1} ({2}) to {3}; nothing was billed",
                 {Statements(log.statements), Pages(log.pages), where})
           << "\n";
    return ExitCode::kDone;
  }
  report << Tr("Printed {1} ({2}) to {3}", {Statements(log.statements), Pages(log.pages), where})
         << "\n";
  return ExitCode::kDone;
}

void RunControl(ProgressControl& control, const RunRequest& request) {
  DynamicArray funds = FundList(request.funds);
  try {
    control.Impression(funds);
  } catch (const std::exception& failure) {
    // Only the opening of the run's files fails back to the host: nothing was printed.
    throw std::runtime_error(
        Tr("cannot open the run's files in {1}: {2}", {request.database.string(), failure.what()}));
  }
}

// The run inside a transaction that is undone: the generation's statements, numbers and
// billing marks, the work items, all go. Each statement is summarised before they do.
std::vector<StatementSummary> RunUndone(orbalink::Store& store, ProgressControl& control,
                                        const RunRequest& request, const RunLog& log) {
  std::vector<StatementSummary> summaries;
  orbalink::RunUndone(store, [&] {
    RunControl(control, request);
    const auto archive = store.OpenFile("ARCHIVEBORDCAISSE");
    for (const std::string& key : log.archived) {
      summaries.push_back(Summarise(key, *archive->Read(key), request.entity, request.funds));
    }
  });
  return summaries;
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
  const char* kind = request.reprint ? "-reprint" : request.preview ? "-provisoire" : "";
  return request.outputFolder / ("bordereaux-" + request.period + kind + extension);
}

void CheckRequest(const RunRequest& request) {
  CheckPeriod(request.period);
  CheckCode(Tr("entity"), request.entity);
  if (!request.activity.empty()) CheckCode(Tr("activity"), request.activity);
  CheckFunds(request.funds);
  CheckExistingDatabase(request.database);
  if (request.output) CheckOutputFile(*request.output, request.database, request.replace);
}

ExitCode RunStatements(const RunRequest& request, Console& console) {
  CheckRequest(request);
  const std::unique_ptr<platform::Spooler> spooler = platform::CupsSpooler();
  return RunStatements(request, *spooler, console);
}

ExitCode RunStatements(const RunRequest& request, platform::Spooler& spooler, Console& console) {
  CheckRequest(request);
  const platform::PrinterSettings settings = Settings(request);
  platform::PrinterCollection printers(spooler, settings);
  std::optional<std::int16_t> chosen;
  if (request.printer) chosen = ResolvePrinter(printers.Names(), *request.printer);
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

  // Opened first: a file that is not a Talbreno database is refused before anything is
  // made beside it.
  // On a server, another workstation's generation is waited for as long as another run of
  // the login would be.
  const std::shared_ptr<orbalink::Store> store = OpenExistingStore(request.database, request.wait);
  CheckRunCodes(*store, request);
  // Two runs of one login share its work items: the second waits for the first to end.
  const std::string user = text::UCase(platform::SystemUserName());
  const auto sayWaiting = [&] {
    console.err << "talbreno: "
                << Tr("another run of {1} on {2} is in progress; waiting up to {3} s for it to end",
                      {user, request.database.string(), std::to_string(request.wait.count())})
                << "\n";
  };
  // On a server the lock is the server's, shared by every workstation; beside a file, a file.
  std::unique_ptr<orbalink::Held> serverLock = store->LockLogin(user, request.wait, sayWaiting);
  std::unique_ptr<platform::RunLock> fileLock;
  if (!serverLock)
    fileLock = platform::RunLock::Acquire(request.database, user, request.wait, sayWaiting);
  PrepareStore(*store);

  // One command is one session of the control: the run state starts fresh and goes with it.
  const Variables::Session session;
  RunLog log;
  ConsolePlatform host(printers, console, log, chosen, [&](std::size_t index) {
    if (!request.output) CheckDefaultOutput(printers, index, request);
  });
  ProgressControl control(host, console, log);
  control.W_Periode = request.period;
  control.W_Entite = request.entity;
  control.W_Act = request.activity;
  control.W_Reprise = request.reprint;
  control.TheDatabase(std::make_shared<WatchedDatabase>(store, log));
  std::vector<StatementSummary> summaries;
  if (request.preview) {
    summaries = RunUndone(*store, control, request, log);
  } else {
    RunControl(control, request);
  }
  control.EndProgress();
  NoteSkippedFailures(log);
  std::string why;
  // Nothing to bill, or nothing left to bill once the server came to it: the invoices the
  // run selected may have been billed meanwhile by a run on another workstation.
  if ((!log.messages.empty() || log.statements == 0) && !log.failure && !request.reprint) {
    why = WhyNothingToPrint(*store, request);
  }
  return Report(log, request, Where(printers), summaries, why, console);
}

}  // namespace talbreno::app
