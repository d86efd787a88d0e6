#include "app/Interrupts.h"

#include <signal.h>

#include <csignal>

namespace talbreno::app {
namespace {

volatile std::sig_atomic_t received = 0;
int guards = 0;
struct sigaction previousInt;
struct sigaction previousTerm;

extern "C" void OnInterrupt(int signal) {
  if (received != 0) {
    // The second one: the user wants the process gone now.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    raise(signal);
    return;
  }
  received = signal;
}

void Install(int signal, struct sigaction& previous) {
  struct sigaction handling {};
  handling.sa_handler = OnInterrupt;
  sigemptyset(&handling.sa_mask);
  // Interrupted system calls go on: the store and the print server are not written to
  // expect them, and the run checks for the stop itself.
  handling.sa_flags = SA_RESTART;
  sigaction(signal, &handling, &previous);
  // A run started with the signal ignored (in the background, under nohup) keeps ignoring it.
  if (previous.sa_handler == SIG_IGN) sigaction(signal, &previous, nullptr);
}

}  // namespace

Interrupts::Interrupts() {
  if (guards++ > 0) return;
  received = 0;
  Install(SIGINT, previousInt);
  Install(SIGTERM, previousTerm);
}

Interrupts::~Interrupts() {
  if (--guards > 0) return;
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
}

int Interrupts::Received() {
  return received;
}

const char* Interrupts::NameOf(int signal) {
  return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

}  // namespace talbreno::app
