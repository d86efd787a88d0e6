#pragma once

#include <string>

// A FACTURORG file of the size a département reaches after some years, built once into a
// database file and reused by later runs.
namespace bench {

// The funds of the run: the four the selection asks for.
inline constexpr const char* kRunFunds[] = {"CPAM75", "MSA75", "CRAMIF", "RSI75"};
// The run's period: every invoice is at or before it.
inline constexpr const char* kRunPeriod = "200712";

// Builds count invoices in the store file at path (a FACTURORG file with its dictionary and
// indexes) and the same data in the relational table facturorg_rel with the same indexes,
// unless a previous run built them already for that count.
void EnsureInvoices(const std::string& path, long count);

}  // namespace bench
