/*
 * Resets run variables and sets W_Cm to 567 before each layout test, and collects the texts of the
 * current printer's Print calls.
 */
#include "tests/support/LayoutFixture.h"

namespace talbreno::testing {

LayoutFixture::LayoutFixture() {
  Variables::Reset();
  Variables::W_Cm = 567;
}

std::vector<std::string> LayoutFixture::Printed() {
  std::vector<std::string> texts;
  for (const SurfaceCall& call : Printer().CallsOf("Print")) texts.push_back(call.text);
  return texts;
}

}  // namespace talbreno::testing
