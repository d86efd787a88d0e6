#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "server/Server.h"
#include "tests/platform/Scratch.h"

namespace talbreno::testing {

// Tests on the demo database: four funds, the invoices of the last eight months up to 200206
// unbilled. It is built once a test suite (named by the process, so that test runs side by
// side never share it) and copied into each test's scratch folder.
class DemoFixture : public ::testing::Test {
 protected:
  static std::filesystem::path Pristine() {
    return std::filesystem::path(::testing::TempDir()) /
           ("talbreno-demo-" + std::to_string(getpid()) + ".db");
  }
  static void SetUpTestSuite() { server::BuildDemoDatabase(Pristine().string(), {}); }
  static void TearDownTestSuite() { std::filesystem::remove(Pristine()); }

  void UseDemo(const std::string& name = "run.db") {
    std::filesystem::copy_file(Pristine(), scratch / name);
  }

  Scratch scratch;
};

}  // namespace talbreno::testing
