/*
 * Drives the Ctr_Talbreno control end to end on the demo store, through a scripted platform and a
 * spy database that records each call as text. Print sets the control's period, entity, activity
 * and reprint flag, numbers the fixture's funds from 1 and calls Impression. The helpers then read
 * back what happened: ArchivesRead from the spy's recorded reads, ArchiveKeys from a select on
 * ARCHIVEBORDCAISSE, and AllText and PageOperations from what the printer surface recorded. The
 * tests check that a first run bills and prints every statement, that a second run prints nothing,
 * and that reprints by activity repeat the first run's pages.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "control/Ctr_Talbreno.h"
#include "control/Variables.h"
#include "tests/server/ServerFixture.h"
#include "tests/support/ScriptedPlatform.h"
#include "tests/support/SpyDatabase.h"

namespace server::testing {
namespace {

using talbreno::DynamicArray;

// The real control printing from the demo database, the archive generation registered.
class ControlRunTest : public ServerTest {
 protected:
  ControlRunTest() {
    // The control's variables are reset before and after each test, so a value left by one test is
    // not seen by the next.
    talbreno::Variables::Reset();
    platform.printerReply = "1";  // "Laser"
    for (const char* day : {"01/12/2001", "01/06/2002"}) {
      // The scripted platform is given the day numbers of these two dates, computed by the same
      // conversion the store uses.
      platform.dayNumbers[day] = orbalink::DateToDayNumber(day);
    }
  }
  ~ControlRunTest() override { talbreno::Variables::Reset(); }

  void Print(const std::string& period, bool reprint = false, const std::string& activity = "") {
    // Clearing the recorded calls first makes ArchivesRead report only this run's reads.
    database->calls.clear();
    control.W_Periode = period;
    control.W_Entite = kDemoEntity;
    control.W_Act = activity;
    control.W_Reprise = reprint;
    control.TheDatabase(database);
    DynamicArray runFunds;
    // DynamicArray values are numbered from 1, so fund f goes to value f + 1.
    for (std::size_t f = 0; f < funds.size(); ++f)
      runFunds.SetValue(static_cast<long>(f) + 1, funds[f]);
    control.Impression(runFunds);
  }

  // The archive records the control read, in order.
  std::vector<std::string> ArchivesRead() const {
    std::vector<std::string> keys;
    const std::string prefix = "Read ARCHIVEBORDCAISSE ";
    for (const std::string& call : database->calls) {
      // An rfind at position 0 is a starts-with test; what follows the prefix is the archive key.
      if (call.rfind(prefix, 0) == 0) keys.push_back(call.substr(prefix.size()));
    }
    return keys;
  }

  std::vector<std::string> ArchiveKeys() {
    std::vector<std::string> keys;
    std::int32_t status = 0;
    DynamicArray query;
    query.SetValue(1, "SSELECT ARCHIVEBORDCAISSE PAR 0");
    query.SetValue(2, "ARCHIVEBORDCAISSE");
    query.SetValue(3, "0");
    const auto answer = store->Select(query.Value(), "", status);
    for (long row = 1; row <= answer->DCount(); ++row) keys.push_back(answer->Value(row, 1));
    // Numbered in printing order: sort by the number that ends each key.
    std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
      // The last six characters are compared as strings, which orders the numbers correctly only
      // because they are fixed width: "000123" sorts before "000124".
      return a.substr(a.size() - 6) < b.substr(b.size() - 6);
    });
    return keys;
  }

  std::string AllText() {
    std::string all;
    auto& surface = platform.Surface(1);
    for (std::size_t page = 0; page < surface.PageCount(); ++page) {
      for (const std::string& line : surface.PageText(page)) all += line + "\n";
    }
    return all;
  }

  // Every page printed on the "Laser" printer from call index from, each page one text of
  // its operations (operation, text, positions, weight), sorted so that two runs printing
  // the same statements in another order compare equal.
  std::vector<std::string> PageOperations(std::size_t from) {
    const auto& calls = platform.Surface(1).Calls();
    // Pages start with one entry, so operations before the first NewPage belong to a page, and
    // each NewPage opens the next.
    std::vector<std::string> pages(1);
    for (std::size_t i = from; i < calls.size(); ++i) {
      const auto& call = calls[i];
      // Each run ends its job and sets the orientation once more before its first statement.
      if (call.operation == "EndDoc" || call.operation == "Orientation") continue;
      if (call.operation == "NewPage") {
        pages.emplace_back();
        continue;
      }
      pages.back() += call.operation + "|" + call.text + "|" + std::to_string(call.x) + "," +
                      std::to_string(call.y) + "," + std::to_string(call.x2) + "," +
                      std::to_string(call.y2) + (call.bold ? "|b" : "") + "\n";
    }
    std::sort(pages.begin(), pages.end());
    return pages;
  }

  talbreno::testing::ScriptedPlatform platform;
  // The spy is built on the fixture's store, so the control works on the same data the helpers
  // inspect.
  std::shared_ptr<talbreno::testing::SpyDatabase> database =
      std::make_shared<talbreno::testing::SpyDatabase>(store);
  // Declared after platform, so the platform is built before the control that is given it.
  talbreno::Ctr_Talbreno control{platform};
};

// A first run without reprint must bill every selected invoice, read the archives in numbering
// order, delete both TEMPO work items and end its print job once.
TEST_F(ControlRunTest, FirstPrintingBillsTheSelectionAndPrintsEveryStatement) {
  const auto selected = Selected("200112", funds);
  ASSERT_FALSE(selected.empty());
  Print("200112");

  EXPECT_TRUE(Selected("200112", funds).empty()) << "every selected invoice is billed";
  const auto archives = ArchiveKeys();
  ASSERT_FALSE(archives.empty());
  EXPECT_EQ(ArchivesRead(), archives) << "read from the work list, in printing order";
  EXPECT_EQ(ItemText("TEMPO", "REQUETEFACTURORGUSER1"), "<absent>");
  EXPECT_EQ(ItemText("TEMPO", "ARCHIVEBORDCAISSEUSER1"), "<absent>")
      << "a run without reprint deletes its work list once printed";

  const std::string text = AllText();
  for (const std::string& key : archives) {
    // The last six characters of a key are the statement number printed in each heading.
    EXPECT_NE(text.find("BORDEREAU N° " + key.substr(key.size() - 6)), std::string::npos) << key;
  }
  EXPECT_NE(text.find("Sous-Total"), std::string::npos);
  EXPECT_EQ(platform.Surface(1).CallsOf("EndDoc").size(), 1u);
}

// A reprint for activity AM must read only keys starting with entity, AM, fund and period, fund by
// fund in the run's order and by number within a fund.
TEST_F(ControlRunTest, ReprintByFundFindsTheStatementsOfOneActivity) {
  Print("200206");
  const auto archives = ArchiveKeys();

  Print("200206", true, "AM");
  std::vector<std::string> expected;
  for (const std::string& fund : funds) {
    for (const std::string& key : archives) {
      if (key.rfind(std::string(kDemoEntity) + "AM" + fund + "200206", 0) == 0)
        expected.push_back(key);
    }
  }
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ArchivesRead(), expected);
}

// After a full run, a second run finds nothing left to bill: it shows one message, prints nothing
// and archives nothing.
TEST_F(ControlRunTest, SecondRunFindsNothingAndReprintsByFundRepeatEveryPage) {
  Print("200206");
  const auto firstRun = PageOperations(0);
  const auto archives = ArchiveKeys();
  ASSERT_GT(archives.size(), 1u);

  const auto printed = [&] {
    return platform.Surface(1).CallsOf("Print").size() +
           platform.Surface(1).CallsOf("NewPage").size();
  };
  const std::size_t afterFirst = printed();
  platform.log.clear();
  Print("200206");
  EXPECT_EQ(std::count(platform.log.begin(), platform.log.end(),
                       "MsgBox Aucun bordereau à éditer. | Message VORSALIND"),
            1);
  EXPECT_EQ(printed(), afterFirst) << "nothing printed";
  EXPECT_EQ(ArchiveKeys(), archives) << "nothing archived";

  // A reprint by fund is made for one activity at a time: together they reprint every page.
  std::vector<std::string> activities;
  for (const std::string& key : archives) {
    // The activity is the two characters that follow the entity at the start of the key.
    const std::string activity = key.substr(std::string(kDemoEntity).size(), 2);
    if (std::find(activities.begin(), activities.end(), activity) == activities.end())
      activities.push_back(activity);
  }
  std::vector<std::string> reprinted;
  for (const std::string& activity : activities) {
    // Starting from the current call count makes PageOperations see only this reprint's calls.
    const std::size_t from = platform.Surface(1).Calls().size();
    Print("200206", true, activity);
    const auto pages = PageOperations(from);
    reprinted.insert(reprinted.end(), pages.begin(), pages.end());
  }
  std::sort(reprinted.begin(), reprinted.end());
  ASSERT_EQ(reprinted.size(), firstRun.size());
  for (std::size_t page = 0; page < firstRun.size(); ++page) {
    EXPECT_EQ(reprinted[page], firstRun[page]) << "page " << page;
    // Stops at the first differing page, so one mismatch does not flood the output.
    if (reprinted[page] != firstRun[page]) break;
  }
}

}  // namespace
}  // namespace server::testing
