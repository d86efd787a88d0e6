#include "server/SetAside.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "server/Lookups.h"

namespace server {
namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

Items TakeAll(SetAside& aside, std::size_t group) {
  Items taken;
  aside.Take(group, [&](std::string_view key, std::string_view text) {
    taken.emplace_back(std::string(key), std::string(text));
  });
  return taken;
}

// Groups put in turn, as a month's invoices come: each comes back whole and in its order,
// from the file and from memory alike, whatever order the groups are taken in.
TEST(SetAsideTest, EachGroupComesBackInTheOrderPut) {
  SetAside aside;
  for (int group = 0; group < 5; ++group) aside.NewGroup();
  std::map<std::size_t, Items> model;
  std::mt19937 random(7);
  for (int n = 0; n < 3000; ++n) {
    const std::size_t group = random() % 5 == 0 ? 4 : random() % 3;
    // Empty texts, short ones, and now and then one longer than what waits in memory.
    const std::size_t size = n % 700 == 0 ? 100000 : random() % 400;
    std::string text(size, static_cast<char>('a' + n % 26));
    if (!text.empty()) text[0] = '\xfe';  // the store's attribute mark, as in an item
    const std::string key = "F" + std::to_string(n);
    aside.Put(group, key, text);
    model[group].emplace_back(key, text);
  }
  for (std::size_t group : {4u, 1u, 0u, 2u}) {
    EXPECT_EQ(TakeAll(aside, group), model[group]) << "group " << group;
    EXPECT_TRUE(TakeAll(aside, group).empty()) << "taken once";
  }
  EXPECT_TRUE(TakeAll(aside, 3).empty()) << "a group never put";
  EXPECT_TRUE(TakeAll(aside, 99).empty());
}

// The marking's order: groups each in key order, taken as one list in key order, read back
// from the file a stretch at a time while the others wait.
TEST(SetAsideTest, GroupsInKeyOrderAreTakenMergedInKeyOrder) {
  SetAside aside;
  for (int group = 0; group < 10; ++group) aside.NewGroup();
  Items model;
  std::mt19937 random(3);
  for (int n = 0; n < 20000; ++n) {
    char key[16];
    std::snprintf(key, sizeof key, "F%07d", n);
    const std::string text(random() % 40, 'x');
    // Group 5 has a single item; group 3 none; group 9 is put but left out of the merge.
    const std::size_t group = n == 777 ? 5 : n % 11 == 0 ? 9 : random() % 3;
    aside.Put(group, key, text);
    if (group != 9) model.emplace_back(key, text);
  }
  Items merged;
  aside.TakeMerged({0, 1, 2, 3, 5}, [&](std::string_view key, std::string_view text) {
    merged.emplace_back(std::string(key), std::string(text));
  });
  EXPECT_EQ(merged, model);
  EXPECT_EQ(TakeAll(aside, 9).size(), 20000u / 11 + 1) << "a group left out is still there";
}

class TemporaryFolder {
 public:
  explicit TemporaryFolder(const char* folder) {
    if (const char* was = std::getenv("TMPDIR")) saved_ = was;
    setenv("TMPDIR", folder, 1);
  }
  ~TemporaryFolder() { saved_.empty() ? unsetenv("TMPDIR") : setenv("TMPDIR", saved_.c_str(), 1); }

 private:
  std::string saved_;
};

std::string FailureOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const RunFailure& failure) {
    return failure.what();
  }
  return "";
}

TEST(SetAsideTest, AFolderThatCannotBeUsedIsNamed) {
  const TemporaryFolder missing("/nonexistent/talbreno");
  EXPECT_NE(FailureOf([] { SetAside aside; }).find("/nonexistent/talbreno"), std::string::npos);
}

// A disk that fills under the run stops it with the reason, rather than giving back less.
TEST(SetAsideTest, AWriteThatFailsStopsTheRunWithTheReason) {
  rlimit was{};
  getrlimit(RLIMIT_FSIZE, &was);
  const auto action = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = was;
  small.rlim_cur = 100000;
  setrlimit(RLIMIT_FSIZE, &small);
  const std::string failure = FailureOf([] {
    SetAside aside;
    aside.NewGroup();
    for (int n = 0; n < 1000; ++n) aside.Put(0, "F", std::string(1000, 'x'));
  });
  setrlimit(RLIMIT_FSIZE, &was);
  std::signal(SIGXFSZ, action);
  EXPECT_NE(failure.find("cannot set the invoices aside in "), std::string::npos) << failure;
  EXPECT_NE(failure.find(std::strerror(EFBIG)), std::string::npos) << failure;
}

}  // namespace
}  // namespace server
