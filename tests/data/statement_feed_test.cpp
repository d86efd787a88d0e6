#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "data/StatementFeed.h"

// The statements the generation hands to the printing: in order, within a budget of bytes,
// and never a generation kept waiting by a printing that gave up.
namespace talbreno::testing {
namespace {

StatementFeed::Statement Of(const std::string& key, std::size_t bytes) {
  return {key, std::string(bytes, 'x')};
}

TEST(StatementFeedTest, StatementsComeInOrderAndTheEndAfterTheLast) {
  StatementFeed feed(1000);
  std::thread generation([&] {
    for (const char* key : {"A", "B", "C"}) feed.Put(Of(key, 10));
    feed.Close();
  });
  std::vector<std::string> taken;
  while (auto statement = feed.Next()) taken.push_back(statement->key);
  generation.join();
  EXPECT_EQ(taken, (std::vector<std::string>{"A", "B", "C"}));
}

// A statement longer than the budget still goes in when nothing waits; the next one waits
// until it is taken.
TEST(StatementFeedTest, AStatementPastTheBudgetWaitsOnlyForAnEmptyFeed) {
  StatementFeed feed(10);
  std::atomic<int> put = 0;
  std::thread generation([&] {
    feed.Put(Of("LONG", 100));
    ++put;
    feed.Put(Of("NEXT", 5));
    ++put;
    feed.Close();
  });
  while (put < 1) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(put, 1) << "the second statement went past the budget";
  EXPECT_EQ(feed.Next()->key, "LONG");
  EXPECT_EQ(feed.Next()->key, "NEXT");
  EXPECT_FALSE(feed.Next());
  generation.join();
  EXPECT_EQ(put, 2);
}

TEST(StatementFeedTest, AnAbandonedFeedNeverKeepsTheGenerationWaiting) {
  StatementFeed feed(10);
  std::thread generation([&] {
    for (int n = 0; n < 100; ++n) feed.Put(Of(std::to_string(n), 8));
    feed.Close();
  });
  EXPECT_EQ(feed.Next()->key, "0");
  feed.Abandon();
  generation.join();  // would hang if a Put still waited for room
}

TEST(StatementFeedTest, TheGenerationFindsTheFeedOfItsOwnThreadOnly) {
  StatementFeed feed(10);
  EXPECT_EQ(StatementFeed::OfThisThread(), nullptr);
  {
    const StatementFeed::Scope scope(feed);
    EXPECT_EQ(StatementFeed::OfThisThread(), &feed);
    StatementFeed* seenElsewhere = &feed;
    std::thread([&] { seenElsewhere = StatementFeed::OfThisThread(); }).join();
    EXPECT_EQ(seenElsewhere, nullptr);
  }
  EXPECT_EQ(StatementFeed::OfThisThread(), nullptr);
}

}  // namespace
}  // namespace talbreno::testing
