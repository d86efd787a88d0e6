#include "platform/SystemUserName.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace talbreno::platform {
namespace {

// The system's own answer, asked the way an administrator would.
std::string IdUserName() {
  std::string name;
  if (FILE* pipe = popen("id -un", "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) name += buffer;
    pclose(pipe);
  }
  while (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

TEST(SystemUserNameTest, IsTheEffectiveUsersLoginName) {
  const std::string expected = IdUserName();
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(SystemUserName(), expected);
}

}  // namespace
}  // namespace talbreno::platform
