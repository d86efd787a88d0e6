#include <exception>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "control/Ctr_Talbreno.h"
#include "control/ResumeNext.h"
#include "control/Variables.h"
#include "data/StatementFeed.h"
#include "words/Currency.h"

namespace talbreno {

using namespace Variables;

namespace {

// The statements' text the generation may run ahead of the printer by: the bench's month of
// 100,000 invoices whole (18 statements, 12.5 MiB), so that the generation marks the invoices
// billed while the printer catches up, a tenth off the run (at 4 MiB it waited for the printer
// between statements, then marked alone while the printer had nothing left to do). A larger
// month is held a few statements ahead, never whole.
constexpr std::size_t kBytesAhead = std::size_t{16} << 20;

// Ends the generation's thread however the printing ends: the feed is abandoned first, so
// that a generation waiting to hand over a statement goes on to its end instead.
class GenerationThread {
 public:
  GenerationThread(StatementFeed& feed, std::thread thread)
      : feed_(feed), thread_(std::move(thread)) {}
  ~GenerationThread() {
    feed_.Abandon();
    thread_.join();
  }
  GenerationThread(const GenerationThread&) = delete;
  GenerationThread& operator=(const GenerationThread&) = delete;

 private:
  StatementFeed& feed_;
  std::thread thread_;
};

// The generation's thread allocates from a pool of its own (glibc gives each thread its
// arena), which cannot reuse what this thread has freed: the selection's sorting, a month's
// keys. Given back to the system first, it does not stay resident beside the generation.
void GiveBackFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace

// Two cores for the month: while the generation composes and writes the next statement, this
// thread lays out and prints the last one. Nothing is delivered before the generation has
// committed, as the document is ended only after this returns; a generation that fails leaves
// what was printed of its statements incomplete, so that the document is dropped: none of
// them was billed. While the generation runs, this thread keeps off the store, which is the
// generation's; the one read the printing makes, the changeover day, is made before. When
// that read fails, the statements are printed after the generation, each reading it again,
// as a plain run does.
std::uint32_t Ctr_Talbreno::ArchiveWhilePrinting(DynamicArray& W_RequeteFacturOrg,
                                                 std::vector<std::string>& printedEarly) {
  std::optional<double> changeover;
  if (TryStep([&] { changeover = words::ChangeoverDay(Variables::TheDatabase.get()); }) != 0) {
    return ResumeNext([&] { PickExe(W_RequeteFacturOrg); });
  }
  changeoverWhileArchiving_ = changeover;
  GiveBackFreedMemory();
  StatementFeed feed(kBytesAhead);
  std::exception_ptr failure;
  {
    const GenerationThread generation(feed, std::thread([&] {
                                        const StatementFeed::Scope handsTo(feed);
                                        try {
                                          PickExe(W_RequeteFacturOrg);
                                        } catch (...) {
                                          failure = std::current_exception();
                                        }
                                        feed.Close();
                                      }));
    bool firstStatement = true;
    while (auto statement = feed.Next()) {
      if (Stopping()) break;
      W_NumPage = 0;
      // A statement that cannot be held is left out, as one whose record cannot be read is:
      // the document then lacks it and is dropped.
      if (ResumeNext([&] {
            R_ArchiveBordCaisse = std::make_shared<Record>(
                F_ArchiveBordCaisse.shared(), statement->key, std::move(statement->text));
          }) != 0) {
        DocumentIncomplete = true;
        continue;
      }
      PrintRead(statement->key, firstStatement);
      printedEarly.push_back(statement->key);
    }
  }
  changeoverWhileArchiving_.reset();
  ArchivingEnded();
  const std::uint32_t number = ResumeNext([&] {
    if (failure) std::rethrow_exception(failure);
  });
  if (number != 0 && !printedEarly.empty()) {
    StatementsPrinted.clear();
    DocumentIncomplete = true;
  }
  return number;
}

}  // namespace talbreno
