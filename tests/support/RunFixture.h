#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "control/Ctr_Talbreno.h"
#include "control/Variables.h"
#include "orbalink/Orbalink.h"
#include "tests/support/ScriptedPlatform.h"
#include "tests/support/SpyDatabase.h"

namespace talbreno {

// Reaches the control's private fields, which tests must see as a run leaves them.
struct Ctr_TalbrenoTestAccess {
  static Int16& W_MaxLignes(Ctr_Talbreno& control) { return control.W_MaxLignes; }
  static ObjectRef<DynamicArray>& W_ListeArchive(Ctr_Talbreno& control) {
    return control.W_ListeArchive;
  }
  static std::string& W_Caisse(Ctr_Talbreno& control, int n);
};

namespace testing {

// An in-memory database holding the files a run opens, all empty, plus CONSTANTESPAIE.
std::shared_ptr<orbalink::Store> MakeRunDatabase();

// A control on a scripted platform, with the run state of a process that has just started
// (and left so after the test). The spy wraps a fresh run database; it is not handed to the
// control until a test does so.
class RunFixture : public ::testing::Test {
 protected:
  RunFixture();
  ~RunFixture() override { Variables::Reset(); }

  ScriptedPlatform platform;
  std::shared_ptr<orbalink::Store> store;
  std::shared_ptr<SpyDatabase> database;
  Ctr_Talbreno control{platform};
};

}  // namespace testing
}  // namespace talbreno
