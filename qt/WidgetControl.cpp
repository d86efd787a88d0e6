/*
 * Adapts the page-counting control for the widget. With undone set, Traitement_OrgPriseChg runs
 * the base processing through orbalink::RunUndone on the embedded store and holds message boxes
 * until that ends. PageBegun counts every page, and on a statement's first page counts the
 * statement and the invoices its archive record's summary names.
 */
#include "qt/WidgetControl.h"

#include <charconv>

#include "control/Variables.h"
#include "data/StatementSummary.h"
#include "orbalink/Orbalink.h"

namespace talbreno::qt {
namespace {

// The invoices the statement's closing says it holds; 0 when it does not say.
int InvoicesOn(const Record& statement) {
  const std::string count = Summarise(statement.Key(), statement, "", {}).invoices;
  int invoices = 0;
  // from_chars leaves invoices at 0 when the count is empty or not a number, so "" gives 0.
  std::from_chars(count.data(), count.data() + count.size(), invoices);
  return invoices;
}

}  // namespace

void WidgetControl::Traitement_OrgPriseChg(DynamicArray& W_Requete) {
  if (!undone_) {
    Ctr_Talbreno::Traitement_OrgPriseChg(W_Requete);
    return;
  }
  auto* store = dynamic_cast<orbalink::Store*>(Variables::TheDatabase.get());
  if (store == nullptr) {
    throw Error(kErrInvalidArgument,
                "the preview undoes its run in a transaction of the embedded database, and "
                "the database handed in is not one: turn the preview off to print from it");
  }
  platform_.HoldMessages();
  // Held messages are shown on both paths, so a throw from the undone run still shows them before
  // it propagates.
  try {
    orbalink::RunUndone(*store, [&] { Ctr_Talbreno::Traitement_OrgPriseChg(W_Requete); });
  } catch (...) {
    platform_.ShowHeldMessages();
    throw;
  }
  platform_.ShowHeldMessages();
}

void WidgetControl::PageBegun() {
  ++printed_.pages;
  // Only page 1 of a statement counts it: a three-page statement adds 3 pages and 1 statement.
  if (Variables::W_NumPage != 1) return;
  ++printed_.statements;
  if (Variables::R_ArchiveBordCaisse)
    printed_.invoices += InvoicesOn(*Variables::R_ArchiveBordCaisse);
}

}  // namespace talbreno::qt
