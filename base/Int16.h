#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include "base/Error.h"

namespace talbreno {

// The control's counters, indexes and page numbers are 16-bit signed, and going past
// -32768..32767 is an error rather than a silent wrap: a page number of 32767 plus one must
// stop the routine that computes it. Arithmetic happens in int; storing the result back into
// an Int16 is where the range is checked.
class Int16 {
 public:
  constexpr Int16() = default;

  template <std::integral T>
  constexpr Int16(T value) : value_(Checked(static_cast<long long>(value))) {}  // NOLINT

  constexpr operator std::int16_t() const { return value_; }  // NOLINT

  Int16& operator+=(int delta) { return *this = value_ + delta; }
  Int16& operator-=(int delta) { return *this = value_ - delta; }
  Int16& operator++() { return *this += 1; }
  Int16& operator--() { return *this -= 1; }

 private:
  static constexpr std::int16_t Checked(long long value) {
    if (value < INT16_MIN || value > INT16_MAX) {
      throw Error(kErrOverflow, "overflow: " + std::to_string(value) +
                                    " does not fit a 16-bit counter (-32768 to 32767)");
    }
    return static_cast<std::int16_t>(value);
  }

  std::int16_t value_ = 0;
};

}  // namespace talbreno
