#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

namespace talbreno::testing {

// A fresh folder for one test's output, removed with it. Named after the test and made the
// way mkdtemp makes a folder, so that two test runs side by side (the plain and the
// sanitizer build, two checkouts) never share or delete each other's.
class Scratch {
 public:
  Scratch() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string pattern =
        (std::filesystem::path(::testing::TempDir()) /
         Flat(std::string("talbreno-") + test->test_suite_name() + "-" + test->name() + "-XXXXXX"))
            .string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a scratch folder like " + pattern);
    }
    folder_ = pattern;
  }
  ~Scratch() { std::filesystem::remove_all(folder_); }

  std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  // Parameterised tests have "/" in their names.
  static std::string Flat(std::string name) {
    for (char& c : name) c = c == '/' ? '_' : c;
    return name;
  }

  std::filesystem::path folder_;
};

// The whole content of file, as bytes.
inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What command writes on its standard output.
inline std::string RunTool(const std::string& command) {
  std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  std::array<char, 4096> buffer;
  while (pipe && fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr)
    output += buffer.data();
  return output;
}

}  // namespace talbreno::testing
