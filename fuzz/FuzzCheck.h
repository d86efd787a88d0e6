#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// A fuzz target's invariant: when it does not hold, the input is a finding. abort() makes
// libFuzzer keep the input and print the stack, as a sanitizer report would.
namespace talbreno::fuzz {

inline void Require(bool holds, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
  std::abort();
}

}  // namespace talbreno::fuzz
