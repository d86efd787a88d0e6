#pragma once

namespace talbreno::app {

// While it lives, SIGINT and SIGTERM ask the run to stop instead of ending the process: a run
// killed after its billing would leave invoices billed with no document and nobody told. The
// run stops at its next statement boundary and says what it archived and how to print it. A
// second signal ends the process at once, as the signal would have. Guards may nest: the
// outermost one installs and restores.
class Interrupts {
 public:
  Interrupts();
  ~Interrupts();  // the signals' previous handling comes back
  Interrupts(const Interrupts&) = delete;
  Interrupts& operator=(const Interrupts&) = delete;

  // The first signal received while a guard lived, or 0.
  static int Received();
  // "SIGINT", "SIGTERM".
  static const char* NameOf(int signal);
};

}  // namespace talbreno::app
