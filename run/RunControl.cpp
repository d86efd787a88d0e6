/*
 * Fills the run's outcome while the control prints, using three pieces of shared state. StartRun
 * points the control at an outcome, a request and an optional store, and EndRun clears them. Every
 * hook returns at once when no run is set. PageBegun counts pages, and on page number 1 it also
 * counts a statement and the invoices its archive record holds. For a preview,
 * Traitement_OrgPriseChg runs the base step and the summary of archived statements inside
 * orbalink::RunUndone, and holds message boxes until that returns or throws.
 */
#include "run/RunControl.h"

#include <charconv>

#include "control/Variables.h"
#include "data/StatementSummary.h"

namespace talbreno::run {
namespace {

// The invoices the statement's closing says it holds; 0 when it does not say.
int InvoicesOn(const Record& statement) {
  // Only the invoices field of the summary is used. from_chars leaves invoices at 0 when the text
  // is not a number, so "12" gives 12 and "" gives 0.
  const std::string count = Summarise(statement.Key(), statement, "", {}).invoices;
  int invoices = 0;
  std::from_chars(count.data(), count.data() + count.size(), invoices);
  return invoices;
}

}  // namespace

void RunControl::StartRun(Outcome& outcome, const Request& request, orbalink::Store* undoneIn,
                          bool whileArchiving) {
  outcome_ = &outcome;
  request_ = &request;
  undoneIn_ = undoneIn;
  whileArchiving_ = whileArchiving;
}

void RunControl::EndRun() {
  outcome_ = nullptr;
  request_ = nullptr;
  undoneIn_ = nullptr;
  whileArchiving_ = false;
}

void RunControl::ArchivingEnded() {
  // Gives no progress before a statement has been counted.
  if (outcome_ == nullptr || outcome_->statements == 0) return;
  const std::lock_guard noting(OutcomeLock());
  host_.Progress(*outcome_);
}

void RunControl::Traitement_OrgPriseChg(DynamicArray& W_Requete) {
  if (undoneIn_ == nullptr) {
    Ctr_Talbreno::Traitement_OrgPriseChg(W_Requete);
    return;
  }
  orbalink::Store& store = *undoneIn_;
  platform_.HoldMessages();
  try {
    orbalink::RunUndone(store, [&] {
      Ctr_Talbreno::Traitement_OrgPriseChg(W_Requete);
      // Runs inside the transaction, so the archived records are read before the undo removes
      // them.
      SummariseArchived(store);
    });
  } catch (...) {
    // Shows the held messages before rethrowing, so holding ends and none of them is lost.
    platform_.ShowHeldMessages();
    throw;
  }
  platform_.ShowHeldMessages();
}

void RunControl::SummariseArchived(orbalink::Store& store) {
  if (outcome_ == nullptr || outcome_->archived.empty()) return;
  const auto archive = store.OpenFile("ARCHIVEBORDCAISSE");
  for (const std::string& key : outcome_->archived) {
    outcome_->previewed.push_back(
        Summarise(key, *archive->Read(key), request_->entity, request_->funds));
  }
}

void RunControl::PageBegun() {
  if (outcome_ == nullptr) return;
  // The generation may write the outcome from another thread while pages print, so counts are
  // taken under the lock.
  const std::lock_guard noting(OutcomeLock());
  ++outcome_->pages;
  // A page numbered 1 starts a statement, so a three-page statement adds 3 pages and 1 statement.
  if (Variables::W_NumPage == 1) {
    ++outcome_->statements;
    if (Variables::R_ArchiveBordCaisse) {
      outcome_->invoices += InvoicesOn(*Variables::R_ArchiveBordCaisse);
    }
  }
  host_.Progress(*outcome_);
}

}  // namespace talbreno::run
