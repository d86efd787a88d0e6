#include "orbalink/KnownItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>

namespace orbalink::sql {
namespace {

// Every answer, after any mix of items known in rising order, out of it, forgotten and known
// again, is a map's: the list in key order and the map beside it never hold a key twice nor
// lose one. Keys walk forwards mostly, as a billing run's do, with jumps back and far ahead.
TEST(KnownItemsTest, AnswersAsAMapWhateverTheOrderOfTheKeys) {
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    KnownItems known;
    std::map<std::string, std::optional<std::string>> model;
    int walk = 0;
    for (int step = 0; step < 3000; ++step) {
      const int jump = static_cast<int>(random() % 10);
      walk = jump < 7 ? walk + 1 : jump < 9 ? walk - static_cast<int>(random() % 50) : walk + 40;
      walk = std::max(0, walk) % 1000;
      char key[8];
      std::snprintf(key, sizeof key, "K%04d", walk);
      const int what = static_cast<int>(random() % 4);
      if (what == 0) {
        const bool added = known.Set(key, std::nullopt);
        EXPECT_EQ(added, model.count(key) == 0) << key;
        model[key] = std::nullopt;
      } else if (what == 1) {
        const std::string body = "body " + std::to_string(step);
        const bool added = known.Set(key, body);
        EXPECT_EQ(added, model.count(key) == 0) << key;
        model[key] = body;
      } else if (what == 2) {
        EXPECT_EQ(known.Forget(key), model.erase(key) > 0) << key;
      }
      const std::optional<std::string>* found = known.Find(key);
      const auto expected = model.find(key);
      ASSERT_EQ(found != nullptr, expected != model.end()) << key << " at step " << step;
      if (found != nullptr) {
        EXPECT_EQ(*found, expected->second) << key;
      }
    }
    for (const auto& [key, body] : model) {
      const std::optional<std::string>* found = known.Find(key);
      ASSERT_NE(found, nullptr) << key;
      EXPECT_EQ(*found, body) << key;
    }
  }
}

}  // namespace
}  // namespace orbalink::sql
