#pragma once

#include <cstdint>
#include <exception>

#include "control/Error.h"

namespace talbreno {

// Runs one step of a routine that ignores failures and goes on with its next step. The step
// is a whole operation with its assignment, so a call that fails assigns nothing and its
// target keeps what it held. Returns the failure's number, 0 when the step succeeded, for the
// one place that must tell "not found" from the rest.
template <class Step>
std::uint32_t ResumeNext(Step&& step) noexcept {
  try {
    step();
    return 0;
  } catch (const Error& error) {
    return error.Number() == 0 ? kErrUnexpected : error.Number();
  } catch (const std::exception&) {
    return kErrUnexpected;
  }
}

}  // namespace talbreno
