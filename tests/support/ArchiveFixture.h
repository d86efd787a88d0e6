#pragma once

#include <string>
#include <vector>

#include "control/Procedure.h"
#include "orbalink/Orbalink.h"
#include "tests/support/LayoutLog.h"
#include "tests/support/RunFixture.h"

namespace talbreno::testing {

// The FACTURORG fields the invoice selection names, so that a selection can be made.
void DefineInvoiceFields(orbalink::Store& store);

// A run database with the run's files open, a control whose layout only logs, and helpers
// that put archive records and work lists in place as the archive generation leaves them.
class ArchiveFixture : public RunFixture {
 protected:
  ArchiveFixture() {
    control.TheDatabase(database);
    Procedure::OpenDatabaseFiles();
    database->calls.clear();
    // A reprint prints only statements whose key names the run's entity, activity, fund and
    // period: the keys the tests use name these.
    run.W_Entite = "E1";
    run.W_Act = "ACT";
    run.W_Periode = "200612";
  }

  // An archive record whose attribute 1 is its key, so the layout log names it.
  void PutArchive(const std::string& key) {
    store->OpenFile("ARCHIVEBORDCAISSE")
        ->Write(key, key +
                         "\xFE"
                         "heading");
  }

  // A record naming itself, as the archive generation writes its first attribute: key,
  // number, entity, activity, fund, period.
  void PutNamedArchive(const std::string& key, const std::string& entity,
                       const std::string& activity, const std::string& fund,
                       const std::string& period) {
    store->OpenFile("ARCHIVEBORDCAISSE")
        ->Write(key, key + "\xFD" + key.substr(key.size() - 6) + "\xFD" + entity + "\xFD" +
                         activity + "\xFD" + fund + "\xFD" + period + "\xFE" + "heading");
  }

  void PutWorkList(const std::vector<std::string>& keys) {
    std::string values;
    for (const std::string& key : keys) values += (values.empty() ? "" : "\xFD") + key;
    store->OpenFile("TEMPO")->Write("ARCHIVEBORDCAISSEUSER1", values);
  }

  bool Called(const std::string& call) const {
    for (const std::string& made : database->calls) {
      if (made == call) return true;
    }
    return false;
  }

  std::size_t PageBreaks(std::size_t printer = 0) {
    return platform.Surface(printer).CallsOf("NewPage").size();
  }

  // FACTURORG with the four fields the invoice selection names, and a generation program
  // that makes one statement per fund of the selection, as the server does.
  void UseInvoices();
  void PutInvoice(const std::string& key, const std::string& fund, const std::string& period,
                  const std::string& name = "DUPONT Jean", const std::string& billed = "");
  std::string Invoice(const std::string& key, long attribute);

  LayoutLogControl run{platform};
  // When set, the generation program fails with this message.
  std::string generationFailure;
  // The argument positions the generation program last received.
  std::vector<std::string> generationArguments;
};

}  // namespace talbreno::testing
