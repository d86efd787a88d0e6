#pragma once

#include <gtest/gtest.h>

#include "control/Ctr_Talbreno.h"
#include "control/Variables.h"
#include "tests/support/ArchiveRecord.h"
#include "tests/support/RecordingSurface.h"
#include "tests/support/ScriptedPlatform.h"

namespace talbreno::testing {

// A control printing on a recording page printer (or, after UseDotMatrix, a recording
// dot-matrix printer), with fresh run state and W_Cm at 567 as Impression sets it.
class LayoutFixture : public ::testing::Test {
 protected:
  LayoutFixture();
  ~LayoutFixture() override { Variables::Reset(); }

  void UseDotMatrix() { platform.SetCurrentPrinter(1); }
  void Load(const Rows& rows) { Variables::R_ArchiveBordCaisse = MakeArchiveRecord(rows); }
  void Load(const Statement& statement) { Load(statement.AllRows()); }
  RecordingSurface& Printer() { return platform.Surface(platform.CurrentIndex()); }
  // Texts of the Print calls, in order.
  std::vector<std::string> Printed();

  ScriptedPlatform platform{{"Laser", "Epson matricielle"}};
  Ctr_Talbreno control{platform};
};

}  // namespace talbreno::testing
