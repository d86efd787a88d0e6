#pragma once

#include <chrono>
#include <string>

namespace orbalink {

// A wait as a failure names it, the same in every language: "5 s", or "250 ms" for one
// shorter than a whole number of seconds.
inline std::string Duration(std::chrono::milliseconds wait) {
  if (wait.count() % 1000 == 0) return std::to_string(wait.count() / 1000) + " s";
  return std::to_string(wait.count()) + " ms";
}

}  // namespace orbalink
