#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/GenerationRequest.h"
#include "orbalink/Orbalink.h"

// The database server's side of the statements: the archive generation program, and a
// demo database to run it on.
namespace server {

inline constexpr const char* kGenereArchive = talbreno::GenerationRequest::kProgram;

// Creates the files a run opens, with the dictionary fields the invoice selection names and
// their indexes: what `db create` and the demo builder both make.
void DefineRunFiles(orbalink::Store& store);

// Makes the store run GENEREARCHIVETALBRENO for a "P" request.
void RegisterPrograms(orbalink::Store& store);

// The archive generation. Arguments, by position: user, entity, period ("yyyymm"), fund 1 to
// fund 4 (empty ones allowed). It bills the unbilled invoices listed in the user's TEMPO item
// REQUETEFACTURORG<user>: one ARCHIVEBORDCAISSE record per fund and activity, the invoices
// marked with their statement's key, and TEMPO ARCHIVEBORDCAISSE<user> listing the
// statements in printing order. It fails, naming what is wrong, on any inconsistency; run
// through Execute nothing it wrote is then kept.
void GenereArchiveTalbreno(orbalink::Store& store, const std::vector<std::string>& arguments,
                           std::vector<std::string>& messages);

struct DemoOptions {
  std::uint64_t seed = 1;
  long beneficiaries = 300;
  long providers = 36;
  std::string firstPeriod = "200107";  // "yyyymm"
  long months = 12;
  // Invoices made in all; 0: one per beneficiary and month.
  std::int64_t invoices = 0;
  // The invoices of the last months stay unbilled, the others are billed already...
  long unbilledMonths = 8;
  // ...unless this is 0 or more: then only the last this many invoices are unbilled.
  std::int64_t unbilledInvoices = -1;
};

// Fills store, which must hold no file yet (std::invalid_argument otherwise), with a département's
// files: TABLES, four funds, the providers, beneficiaries with their care plans, the invoices of
// options.months months, CONSTANTESPAIE (changeover day 12420, 1 January 2002), NUMEROFACT,
// dictionaries and indexes. The same options give the same database.
void BuildDemoDatabase(orbalink::Store& store, const DemoOptions& options);
// The same in the SQLite file at path, created when missing.
void BuildDemoDatabase(const std::string& path, const DemoOptions& options);

// The four demo funds, in the order a run names them.
std::vector<std::string> DemoFunds();
// The entity code the demo's statements are made for.
inline constexpr const char* kDemoEntity = "55";

}  // namespace server
