#include <gtest/gtest.h>

#include <set>

#include "data/DbError.h"
#include "tests/orbalink/Helpers.h"
#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

using orbalink::testing::ErrorOf;

TEST_F(ServerTest, EachInvoiceIsBilledOnceUnderItsStatementsKey) {
  const auto selected = Bill("200112", funds);
  ASSERT_FALSE(selected.empty());
  const auto statements = WorkList();
  const std::set<std::string> listed(statements.begin(), statements.end());
  for (const std::string& key : selected) {
    const auto invoice = store->OpenFile("FACTURORG")->Read(key);
    const std::string statement = invoice->Value(10);
    EXPECT_TRUE(listed.count(statement)) << key << " marked " << statement;
    // entity, activity, fund, period, then the number: what a reprint by fund looks for.
    EXPECT_EQ(statement.rfind(
                  std::string(kDemoEntity) + invoice->Value(6) + invoice->Value(3) + "200112", 0),
              0u)
        << statement;
  }

  EXPECT_TRUE(Selected("200112", funds).empty());
  const std::string archive = FileText("ARCHIVEBORDCAISSE");
  const std::string numbering = ItemText("NUMEROFACT", "BORDEREAU");
  PutSelection(selected);
  Execute("200112", funds);
  EXPECT_TRUE(WorkList().empty()) << "the same selection again bills nothing";
  EXPECT_EQ(FileText("ARCHIVEBORDCAISSE"), archive);
  EXPECT_EQ(ItemText("NUMEROFACT", "BORDEREAU"), numbering);
}

TEST_F(ServerTest, WorkListFollowsTheRunsFundsThenActivities) {
  const std::vector<std::string> reversed(funds.rbegin(), funds.rend());
  const long before = std::stol(store->OpenFile("NUMEROFACT")->Read("BORDEREAU")->Value(1));
  Bill("200112", {reversed[0], "", reversed[1]});
  const auto statements = WorkList();
  ASSERT_GE(statements.size(), 2u);
  std::vector<std::pair<std::size_t, std::string>> order;
  long number = before;
  for (const std::string& key : statements) {
    const auto identity = ArchiveRows(key).at(0);
    order.push_back({identity.at(4) == reversed[0] ? 0u : 1u, identity.at(3)});
    EXPECT_TRUE(identity.at(4) == reversed[0] || identity.at(4) == reversed[1]) << key;
    EXPECT_EQ(std::stol(identity.at(1)), ++number) << "numbered in printing order";
  }
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  EXPECT_EQ(store->OpenFile("NUMEROFACT")->Read("BORDEREAU")->Value(1), std::to_string(number));
}

TEST_F(ServerTest, AFailureHalfWayLeavesTheDatabaseAsItWas) {
  const auto selected = Selected("200112", funds);
  PutSelection(selected);
  // The last fund's statements come last: the first ones are written before the failure.
  const auto invoice = store->OpenFile("FACTURORG")->Read(selected.back());
  std::string lastFundInvoice;
  for (const std::string& key : selected) {
    if (store->OpenFile("FACTURORG")->Read(key)->Value(3) == funds.back()) lastFundInvoice = key;
  }
  ASSERT_FALSE(lastFundInvoice.empty());
  const std::string provider = store->OpenFile("FACTURORG")->Read(lastFundInvoice)->Value(5);
  store->OpenFile("ASSOCIATION")->Delete(provider);
  std::string before;
  for (const char* file : {"FACTURORG", "ARCHIVEBORDCAISSE", "NUMEROFACT", "TEMPO"}) {
    before += FileText(file);
  }

  std::string message;
  EXPECT_EQ(ErrorOf([&] { Execute("200112", funds); }, &message), talbreno::kErrProgramFailed);
  EXPECT_NE(message.find("names the provider " + provider + ", which ASSOCIATION does not hold"),
            std::string::npos)
      << message;
  std::string after;
  for (const char* file : {"FACTURORG", "ARCHIVEBORDCAISSE", "NUMEROFACT", "TEMPO"}) {
    after += FileText(file);
  }
  EXPECT_EQ(after, before);
}

TEST_F(ServerTest, BadRunsFailNamingWhatIsWrong) {
  const auto selected = Selected("200112", funds);
  struct Case {
    std::string name;
    std::function<void()> prepare;
    std::string period;
    std::vector<std::string> funds;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"no work item", [&] { store->OpenFile("TEMPO")->Delete("REQUETEFACTURORGUSER1"); }, "200112",
       funds, "the work item REQUETEFACTURORGUSER1, which TEMPO does not hold"},
      {"empty work item", [&] { PutSelection({}); }, "200112", funds,
       "the work item REQUETEFACTURORGUSER1 is empty"},
      {"unknown fund",
       [&] { PutSelection(selected); },
       "200112",
       {funds[0], "NOFUND"},
       "the fund NOFUND, which ORGPRISECHARGE does not hold"},
      {"vanished invoice",
       [&] {
         PutSelection({selected[0], "9999999"});
       },
       "200112", funds, "invoice 9999999 of the selection, which FACTURORG does not hold"},
      {"bad period", [&] { PutSelection(selected); }, "2001-12", funds,
       "the period \"2001-12\" is not a month written yyyymm"},
      {"month 13", [&] { PutSelection(selected); }, "200113", funds, "is not a month"},
      {"no fund", [&] { PutSelection(selected); }, "200112", {}, "no fund given"},
      {"an amount the page cannot show",
       [&] {
         PutSelection(selected);
         auto invoice = store->OpenFile("FACTURORG")->Read(selected[2]);
         invoice->SetValue(12, "123456789012");
         invoice->SetValue(14, "0");
         invoice->SetValue(15, "123456789012");
         invoice->DBWrite();
       },
       "200112", funds,
       "invoice " + selected[2] +
           ": its \"Montant brut\" 1.234.567.890,12 would make the statement's table "},
      {"invoice period",
       [&] {
         PutSelection(selected);
         auto invoice = store->OpenFile("FACTURORG")->Read(selected[1]);
         invoice->SetValue(4, "2001");
         invoice->DBWrite();
       },
       "200112", funds, "the period \"2001\" is not a month written yyyymm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    std::string message;
    EXPECT_EQ(ErrorOf([&] { Execute(c.period, c.funds); }, &message), talbreno::kErrProgramFailed);
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    EXPECT_EQ(ItemText("TEMPO", "ARCHIVEBORDCAISSEUSER1"), "<absent>");
  }
  std::vector<std::string> messages;
  try {
    GenereArchiveTalbreno(*store, {"USER1", "55", "200112"}, messages);
    ADD_FAILURE() << "three arguments accepted";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("expected 7 arguments"), std::string::npos);
  }
}

TEST_F(ServerTest, InvoicesAlreadyBilledOrOutOfTheRunAreLeftAlone) {
  const auto selected = Selected("200206", funds);
  PutSelection(selected);
  // Run for the first fund only, in December: later periods and other funds stay unbilled.
  Execute("200112", {funds[0]});
  for (const std::string& key : selected) {
    const auto invoice = store->OpenFile("FACTURORG")->Read(key);
    const bool billable = invoice->Value(3) == funds[0] && invoice->Value(4) <= "200112";
    EXPECT_EQ(invoice->Value(10).empty(), !billable) << key;
  }
}

}  // namespace
}  // namespace server::testing
