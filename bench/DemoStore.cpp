/*
 * Prepares the large demo databases the benchmarks run on. LargeDemo sizes the demo options and
 * DemoStorePath names one file for each pair of sizes. BuildDemoStoreInChild forks a child that
 * builds the store under the name path + ".building" and renames it to path only after a
 * successful build. A failed build therefore leaves nothing at path that a later exists check
 * would take for a finished store. The parent waits for the child and throws unless it exited with
 * 0.
 */
#include "bench/DemoStore.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace bench {

server::DemoOptions LargeDemo(std::int64_t invoices, std::int64_t unbilled) {
  server::DemoOptions demo;
  demo.invoices = invoices;
  // One beneficiary for every twelve invoices, at least one: 1,000,000 invoices give 83,333, and
  // 11 give 0, raised to 1.
  demo.beneficiaries = static_cast<long>(std::max<std::int64_t>(1, invoices / 12));
  demo.unbilledInvoices = unbilled;
  return demo;
}

std::string DemoStorePath(std::int64_t invoices, std::int64_t unbilled) {
  return (std::filesystem::temp_directory_path() /
          ("talbreno-bench-" + std::to_string(invoices) + "-" + std::to_string(unbilled) + ".db"))
      .string();
}

void BuildDemoStoreInChild(const std::string& path, const server::DemoOptions& demo) {
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    try {
      const auto start = std::chrono::steady_clock::now();
      auto store = orbalink::Open(path + ".building");
      server::BuildDemoDatabase(*store, demo);
      // Releases the store before the rename, so the file is no longer held open under its
      // building name when it is moved.
      store.reset();
      std::filesystem::rename(path + ".building", path);
      std::cout << "built " << path << " in "
                << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
                << " s" << std::endl;
      // Ends the child here, flushing the report; returning would run the caller's code a second
      // time in the child.
      std::exit(0);
    } catch (const std::exception& error) {
      // The caller's handlers are not the child's: it reports and ends here.
      std::cerr << "building " << path << ": " << error.what() << std::endl;
      std::_Exit(1);
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child that was killed or exited with 1 both make the build count as failed.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("building the database " + path + " failed");
  }
}

}  // namespace bench
