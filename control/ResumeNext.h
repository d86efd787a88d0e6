#pragma once

#include <cstdint>
#include <exception>

#include "base/Error.h"
#include "control/Variables.h"

namespace talbreno {

namespace detail {

inline void NoteSkipped(std::uint32_t number, const char* message) noexcept {
  try {
    Variables::SkippedFailureCount += 1;
    if (Variables::SkippedFailures.size() < Variables::kSkippedFailuresKept) {
      Variables::SkippedFailures.push_back({number, message});
    }
  } catch (...) {
    // Out of memory while noting a failure: the count above already says one happened.
  }
}

// Runs step; returns the failure's number, 0 when it succeeded. A failure numbered `expected`
// is an answer, not a fault, and is not noted.
template <class Step>
std::uint32_t RunStep(Step&& step, std::uint32_t expected, bool note) noexcept {
  std::uint32_t number = 0;
  try {
    step();
    return 0;
  } catch (const Error& error) {
    number = error.Number() == 0 ? kErrUnexpected : error.Number();
    if (note && number != expected) NoteSkipped(number, error.what());
  } catch (const std::exception& error) {
    number = kErrUnexpected;
    if (note) NoteSkipped(number, error.what());
  }
  return number;
}

}  // namespace detail

// Runs one step of a routine that ignores failures and goes on with its next step. The step
// is a whole operation with its assignment, so a call that fails assigns nothing and its
// target keeps what it held. Returns the failure's number, 0 when the step succeeded. The
// failure is noted among the run's skipped failures.
template <class Step>
std::uint32_t ResumeNext(Step&& step) noexcept {
  return detail::RunStep(step, 0, true);
}

// The same for a step whose failure numbered `expected` is one of its answers (a work item
// that is not there): that failure is not noted, any other is.
template <class Step>
std::uint32_t ResumeNextExpecting(std::uint32_t expected, Step&& step) noexcept {
  return detail::RunStep(step, expected, true);
}

// The same for a step whose failure is only an answer (a reply that is not a number, a
// lookup with a fallback): nothing is noted.
template <class Step>
std::uint32_t TryStep(Step&& step) noexcept {
  return detail::RunStep(step, 0, false);
}

}  // namespace talbreno
