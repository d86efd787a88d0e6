#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace talbreno {

// The one error type of the library. Like the host platform's runtime errors it carries a
// number, so a routine can tell one failure (the database's "not found") from the others.
class Error : public std::runtime_error {
 public:
  Error(std::uint32_t number, const std::string& message)
      : std::runtime_error(message), number_(number) {}

  std::uint32_t Number() const { return number_; }

 private:
  std::uint32_t number_;
};

// A failure that a routine skipped to go on with its next step. The control reports nothing
// to its host, but a run that skipped a step did not do all it was asked: the host reads
// these after the run and tells its user.
struct SkippedFailure {
  std::uint32_t number = 0;
  std::string message;
};

// Runtime error numbers raised by the control's own code.
inline constexpr std::uint32_t kErrInvalidArgument = 5;
inline constexpr std::uint32_t kErrOverflow = 6;
inline constexpr std::uint32_t kErrTypeMismatch = 13;
inline constexpr std::uint32_t kErrObjectNotSet = 91;
// Anything thrown that is not an Error (a standard library failure, say).
inline constexpr std::uint32_t kErrUnexpected = 51;

// The number a failure carries: an Error's own, kErrUnexpected for any other.
inline std::uint32_t NumberOf(const std::exception& failure) {
  const auto* numbered = dynamic_cast<const Error*>(&failure);
  return numbered != nullptr ? numbered->Number() : kErrUnexpected;
}

}  // namespace talbreno
