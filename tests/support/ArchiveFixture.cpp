/*
 * Prepares the FACTURORG invoice file for archive tests and registers a program under the name
 * GENEREARCHIVETALBRENO. That program records its arguments, throws when generationFailure is set,
 * and otherwise runs FakeGeneration. FakeGeneration reads the user's selection from TEMPO and
 * groups the selected invoices by fund. It then writes one archive record per listed fund, stamps
 * those invoices with the statement key, and stores the statement list back in TEMPO. PutInvoice
 * and Invoice write and read single invoice records by attribute.
 */
#include "tests/support/ArchiveFixture.h"

#include <map>

#include "data/DynamicArray.h"
#include "data/WorkItems.h"

namespace talbreno::testing {
namespace {

constexpr long kFund = 2, kPeriod = 3, kName = 4, kCivilAide = 5, kBilled = 10;

// Splits on '|': "a|b" gives {"a", "b"}, "a|" gives {"a", ""}, and "" gives no keys at all. When
// no bar is left, substr with npos - begin takes the rest.
std::vector<std::string> SplitKeys(const std::string& joined) {
  std::vector<std::string> keys;
  std::size_t begin = 0;
  while (!joined.empty()) {
    const std::size_t bar = joined.find('|', begin);
    keys.push_back(joined.substr(begin, bar - begin));
    if (bar == std::string::npos) break;
    begin = bar + 1;
  }
  return keys;
}

// Arguments: user, entity, period, funds 1 to 4. One statement per fund holding invoices,
// keyed entity + "ACT" + fund + period + "-" + number, in the order of the funds.
void FakeGeneration(orbalink::Store& store, const std::vector<std::string>& arguments) {
  auto tempo = store.OpenFile("TEMPO");
  auto invoices = store.OpenFile("FACTURORG");
  auto archive = store.OpenFile("ARCHIVEBORDCAISSE");
  const std::string& user = arguments.at(0);
  std::map<std::string, std::vector<std::string>> byFund;
  for (const std::string& key :
       SplitKeys(tempo->Read(talbreno::workitems::SelectionKey(user))->Value(1))) {
    // Invoices are grouped by the text of their fund attribute, keeping their order in the
    // selection.
    byFund[invoices->Read(key)->Value(kFund)].push_back(key);
  }
  DynamicArray list;
  // Arguments 3 to 6 are funds 1 to 4, and fund - 2 numbers the statement 1 to 4. For example,
  // {"U", "E1", "200612", "CRAMNE"} gives "E1ACTCRAMNE200612-1".
  for (std::size_t fund = 3; fund < 7 && fund < arguments.size(); ++fund) {
    auto found = byFund.find(arguments[fund]);
    // A skipped fund keeps its number free: a fund at argument 5 still gives "-3" when arguments 3
    // and 4 are skipped.
    if (arguments[fund].empty() || found == byFund.end()) continue;
    const std::string statement =
        arguments[1] + "ACT" + arguments[fund] + arguments[2] + "-" + std::to_string(fund - 2);
    archive->Write(statement, statement +
                                  "\xFE"
                                  "heading");
    for (const std::string& key : found->second) {
      auto invoice = invoices->Read(key);
      invoice->SetValue(kBilled, statement);
      invoice->DBWrite();
    }
    // Written at position DCount(1) + 1 of attribute 1, after the statements already listed.
    list.SetValue(1, list.DCount(1) + 1, statement);
  }
  // Written even when no fund produced a statement.
  tempo->Write(talbreno::workitems::StatementListKey(user), list.Value());
}

}  // namespace

void DefineInvoiceFields(orbalink::Store& store) {
  for (auto [name, attribute] : {std::pair{"OrgaFacturOrg", kFund},
                                 {"PeriodeFacturOrg", kPeriod},
                                 {"NomPrenomFacturOrg", kName},
                                 {"CivilAideFacturOrg", kCivilAide}}) {
    // Only these four are defined; kBilled is written by position without a named field.
    store.DefineField("FACTURORG", name, orbalink::Field{attribute});
  }
}

void ArchiveFixture::UseInvoices() {
  DefineInvoiceFields(*store);
  store->RegisterProgram("GENEREARCHIVETALBRENO",
                         [this](orbalink::Store& server, const std::vector<std::string>& arguments,
                                std::vector<std::string>&) {
                           // Recorded before the failure check, so a failing run still leaves its
                           // arguments for the test.
                           generationArguments = arguments;
                           if (!generationFailure.empty()) {
                             throw std::runtime_error(generationFailure);
                           }
                           FakeGeneration(server, arguments);
                         });
}

void ArchiveFixture::PutInvoice(const std::string& key, const std::string& fund,
                                const std::string& period, const std::string& name,
                                const std::string& billed) {
  DynamicArray invoice;
  invoice.SetValue(kFund, fund);
  invoice.SetValue(kPeriod, period);
  invoice.SetValue(kName, name);
  // The civil-aide attribute carries the invoice's own key.
  invoice.SetValue(kCivilAide, key);
  invoice.SetValue(kBilled, billed);
  store->OpenFile("FACTURORG")->Write(key, invoice.Value());
}

std::string ArchiveFixture::Invoice(const std::string& key, long attribute) {
  return store->OpenFile("FACTURORG")->Read(key)->Value(attribute);
}

}  // namespace talbreno::testing
