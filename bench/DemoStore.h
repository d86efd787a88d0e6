#pragma once

#include <cstdint>
#include <string>

#include "server/Server.h"

// The large demo stores the benchmarks bill from, built once into a file and reused.
namespace bench {

// A département of invoices invoices over the demo's twelve months, a beneficiary for every
// twelve invoices (one a month each), the last unbilled of them still to bill.
server::DemoOptions LargeDemo(std::int64_t invoices, std::int64_t unbilled);

// Where such a store is kept: the temporary folder, named by its two sizes.
std::string DemoStorePath(std::int64_t invoices, std::int64_t unbilled);

// Builds the store into path, in a child process so that the memory the build takes is not
// counted in the caller's peak; the file appears only once complete. Throws when the child
// fails.
void BuildDemoStoreInChild(const std::string& path, const server::DemoOptions& demo);

}  // namespace bench
