#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Error.h"
#include "data/StatementSummary.h"
#include "run/Refusal.h"

namespace talbreno::run {

// How a run ended, whichever host asked for it.
enum class OutcomeKind {
  kPrinted,         // statements printed (or reprinted)
  kNothingToPrint,  // nothing to bill, or no archived statement to reprint
  kNoPrinter,       // the user chose no printer; nothing was done
  kPreviewed,       // previewed, and the host did not have it printed: nothing was billed
  kStopped,         // the host asked the run to stop, and it stopped before its end
  kRefused,         // refused before anything was billed (refusal says why)
  kFailed,          // a step failed (failure says which first)
};

// Where a failure came from, so that a host can say it in its own words.
enum class FailureStage {
  kPreparing,   // reading the database for the checks, or the login's lock: nothing ran
  kOpening,     // the control's opening of the run's files: nothing was printed
  kSelection,   // the invoice selection
  kGeneration,  // the archive generation on the server
  kWorkList,    // reading the statements the generation archived
  kPrinting,    // the printer or its document
  kStep,        // any other step the run skipped
};

struct Failure {
  FailureStage stage;
  std::uint32_t number = 0;
  std::string message;  // the cause as the failing part said it
};

// What a run did. The counts are of what reached the printer (or the preview).
struct Outcome {
  OutcomeKind kind = OutcomeKind::kNothingToPrint;
  int statements = 0;
  int invoices = 0;
  int pages = 0;
  // The statements the archive generation wrote, in printing order: their invoices are
  // billed whether or not they reached paper, so a failed run names them for the reprint.
  std::vector<std::string> archived;
  // The printer the run made current, and where that sends its statements (a file's path,
  // the printer's name), when it made one.
  std::optional<std::int16_t> printer;
  std::string where;
  // The message boxes the control showed, "title: text".
  std::vector<std::string> messages;
  std::optional<Refusal> refusal;
  // The first failure, and how many the run skipped in all (the first among them).
  std::optional<Failure> failure;
  std::size_t failureCount = 0;
  // The failures the control skipped and went on, the first few whole.
  std::vector<SkippedFailure> skipped;
  // The archive generation ran, but the storage failed under its commit: whether its
  // statements were archived and their invoices billed shows only once the database is next
  // opened.
  bool billingUnknown = false;
  // The statements printed whole into the run's document, in order. The document is
  // delivered only when none that belongs in it is missing or partly printed; otherwise it is
  // dropped, and none of these reached paper.
  std::vector<std::string> printed;
  // The document reached its printer or file, whole (its EndDoc returned).
  bool delivered = false;
  // The run stopped where the host asked it to (before billing, or between statements).
  bool stopped = false;
  // A preview's statements, as each said of itself before the run was undone.
  std::vector<StatementSummary> previewed;

  // Notes a failure; the first one stays the run's.
  void Fail(FailureStage stage, std::uint32_t number, const std::string& message) {
    if (!failure) failure = Failure{stage, number, message};
  }
};

// A first printing notes its outcome from two threads: the archive generation's on one (the
// database's watcher), the printing's on the other (the control, the platform). Each note, and
// each reading of the outcome while the run goes on, holds this lock. One lock serves the
// process, as its runs never overlap: they share the control's run state.
inline std::mutex& OutcomeLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace talbreno::run
