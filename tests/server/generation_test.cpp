/*
 * Tests the generation run: PutSelection puts invoice keys in the TEMPO work item, Execute runs
 * the generation for a period and funds, and WorkList and ArchiveRows read back the statements it
 * archived. The tests cover stamping each invoice with its statement key, numbering from
 * NUMEROFACT in the order of the run's funds and activities, leaving every file unchanged when the
 * run fails, the messages for bad input, leaving invoices outside the run alone, refusing to
 * overwrite an archived key, splitting a group past kMaxStatementRows, and the currency when the
 * changeover day is not a day number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "data/DbError.h"
#include "server/StatementSplit.h"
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
    // Attribute 10 of each billed invoice names a statement in the work list.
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
  // Running the same selection again bills nothing, because every invoice already carries a
  // statement; the archive and the counter stay as they were.
  PutSelection(selected);
  Execute("200112", funds);
  EXPECT_TRUE(WorkList().empty()) << "the same selection again bills nothing";
  EXPECT_EQ(FileText("ARCHIVEBORDCAISSE"), archive);
  EXPECT_EQ(ItemText("NUMEROFACT", "BORDEREAU"), numbering);
}

TEST_F(ServerTest, WorkListFollowsTheRunsFundsThenActivities) {
  const std::vector<std::string> reversed(funds.rbegin(), funds.rend());
  const long before = std::stol(store->OpenFile("NUMEROFACT")->Read("BORDEREAU")->Value(1));
  // The empty middle entry adds no statement: every statement must belong to one of the two named
  // funds.
  Bill("200112", {reversed[0], "", reversed[1]});
  const auto statements = WorkList();
  ASSERT_GE(statements.size(), 2u);
  std::vector<std::pair<std::size_t, std::string>> order;
  long number = before;
  for (const std::string& key : statements) {
    const auto identity = ArchiveRows(key).at(0);
    // Value 5 of the identity row is the fund and value 4 the activity; pairs of (fund rank,
    // activity) must be sorted, so all of the first fund comes before the second and activities
    // ascend within each fund.
    order.push_back({identity.at(4) == reversed[0] ? 0u : 1u, identity.at(3)});
    EXPECT_TRUE(identity.at(4) == reversed[0] || identity.at(4) == reversed[1]) << key;
    // Statement numbers follow the counter with no gap: a counter at 40 gives 41, 42 and so on,
    // and the counter is left at the last.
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
  // With the provider gone, the run fails on the last fund after earlier statements have been
  // written, and the comparison checks that those writes are undone.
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
  // Cases run in order on one store; the first two remove or empty the work item, so the later
  // ones put the selection back themselves.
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
           ": its \"Net à payer\" 1.234.567.890,12 is more than the 999.999.999,99 a statement "
           "writes out in words"},
      {"invoice period",
       [&] {
         PutSelection(selected);
         auto invoice = store->OpenFile("FACTURORG")->Read(selected[1]);
         invoice->SetValue(4, "2001");
         invoice->DBWrite();
       },
       "200112", funds, "the period \"2001\" is not a month written yyyymm"},
      {"a département text past the page",
       [&] {
         PutSelection(selected);
         auto texts = store->OpenFile("TABLES")->Read("DEPARTEMENT");
         // This text is 36 characters, one more than the 35 its place allows.
         texts->SetValue(6, 3, "Pour le Président et par délégation,");
         texts->DBWrite();
       },
       "200112", funds,
       "the text \"Pour le Président et par délégation,\" (TABLES DEPARTEMENT, attribute 6, "
       "value 3) is 36 characters, more than the 35 its place on the statement has room for"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    std::string message;
    EXPECT_EQ(ErrorOf([&] { Execute(c.period, c.funds); }, &message), talbreno::kErrProgramFailed);
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    // After each failure the TEMPO archive work list is absent.
    EXPECT_EQ(ItemText("TEMPO", "ARCHIVEBORDCAISSEUSER1"), "<absent>");
  }
  std::vector<std::string> messages;
  try {
    // Three arguments where seven are expected must throw an exception naming the count.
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
    // Billable means the first fund and a period not after 200112; yyyymm strings compare in date
    // order, so "200201" > "200112".
    const bool billable = invoice->Value(3) == funds[0] && invoice->Value(4) <= "200112";
    EXPECT_EQ(invoice->Value(10).empty(), !billable) << key;
  }
}

TEST_F(ServerTest, ANumberThatWentBackwardsNeverReplacesAnArchivedStatement) {
  const std::string numbering = ItemText("NUMEROFACT", "BORDEREAU");
  const auto selected = Bill("200112", funds);
  const std::string first = WorkList().front();
  // NUMEROFACT restored from an older copy, and a late invoice of the first statement's fund,
  // activity and period: the next statement would take the first one's key.
  store->OpenFile("NUMEROFACT")->Write("BORDEREAU", numbering);
  const auto invoices = store->OpenFile("FACTURORG");
  for (const std::string& key : selected) {
    auto late = invoices->Read(key);
    if (late->Value(10) != first) continue;
    // A copy of an invoice from the first statement, with its statement key cleared and stored as
    // LATE, is unbilled with the same fund, activity and period.
    late->SetValue(10, "");
    invoices->Write("LATE", late->Value());
    break;
  }
  PutSelection({"LATE"});
  const std::string before = FileText("ARCHIVEBORDCAISSE") + FileText("FACTURORG");
  std::string message;
  EXPECT_EQ(ErrorOf([&] { Execute("200112", funds); }, &message), talbreno::kErrProgramFailed);
  EXPECT_NE(message.find("the statement " + first + " is archived already"), std::string::npos)
      << message;
  // Neither the archive nor the invoices changed.
  EXPECT_TRUE(FileText("ARCHIVEBORDCAISSE") + FileText("FACTURORG") == before) << "nothing written";
}

// A fund and activity with more rows than one statement holds is billed on consecutive
// statements, each under the limit and complete, and every invoice on exactly one of them.

TEST_F(ServerTest, AFundAndActivityPastTheRowLimitIsSplitIntoWholeStatements) {
  const auto unbilled = Selected("200206", {funds[0]});
  ASSERT_FALSE(unbilled.empty());
  const auto invoices = store->OpenFile("FACTURORG");
  const std::string activity = invoices->Read(unbilled[0])->Value(6);
  std::vector<std::string> templates;
  for (const std::string& key : unbilled) {
    if (invoices->Read(key)->Value(6) == activity)
      templates.push_back(invoices->Read(key)->Value());
  }
  // Copies of that fund and activity's invoices, so that their rows pass the limit.
  store->InTransaction([&] {
    for (std::size_t copy = 0; copy < kMaxStatementRows; ++copy) {
      char key[16];
      std::snprintf(key, sizeof key, "ZZ%07zu", copy);
      invoices->Write(key, templates[copy % templates.size()]);
    }
  });
  const auto billed = Bill("200206", {funds[0]});

  std::vector<std::string> split;
  for (const std::string& key : WorkList()) {
    if (key.rfind(std::string(kDemoEntity) + activity + funds[0], 0) == 0) split.push_back(key);
  }
  // Two by their rows, however large their totals: each says which part it is of the two.
  ASSERT_EQ(split.size(), 2u);
  for (std::size_t k = 1; k < split.size(); ++k) {
    // The parts of a split take consecutive statement numbers.
    EXPECT_EQ(std::stol(split[k].substr(split[k].size() - 6)),
              std::stol(split[k - 1].substr(split[k - 1].size() - 6)) + 1);
  }
  std::size_t onStatements = 0;
  for (const std::string& key : split) {
    const Rows rows = ArchiveRows(key);
    EXPECT_LT(rows.size(), 32767u);
    const auto detail = std::find(rows.begin(), rows.end(), std::vector<std::string>{"#3"});
    const auto end = std::find(rows.begin(), rows.end(), std::vector<std::string>{"#4"});
    // The rows between the "#3" and "#4" markers are the detail rows, at most kMaxStatementRows
    // per part.
    EXPECT_LE(static_cast<std::size_t>(end - detail - 1), kMaxStatementRows);
    const auto closing = std::find(end, rows.end(), std::vector<std::string>{"#6"});
    ASSERT_NE(closing, rows.end()) << key << " has its closing";
    const std::string part = key == split[0] ? "1" : "2";
    EXPECT_EQ(closing[1].at(1), "Partie " + part + " sur 2 de la suite de bordereaux n° " +
                                    split[0].substr(split[0].size() - 6) + " et " +
                                    split[1].substr(split[1].size() - 6) + ".");
    // Value 7 of the identity row is the statement's invoice count; the parts together must hold
    // every billed invoice of the group.
    onStatements += std::stoul(rows[0].at(6));
  }
  std::size_t ofTheGroup = 0;
  for (const std::string& key : billed) {
    const auto invoice = invoices->Read(key);
    if (invoice->Value(6) != activity) continue;
    ++ofTheGroup;
    EXPECT_NE(std::find(split.begin(), split.end(), invoice->Value(10)), split.end()) << key;
  }
  EXPECT_EQ(onStatements, ofTheGroup);
  // A month larger than the transaction keeps known: every index entry moved all the same.
  EXPECT_TRUE(Selected("200206", {funds[0]}).empty());
}

// The header's currency and the words' are decided by one function: a changeover day that is
// not a day number is not known, so both say euros (the header used to read "12420,5" as day
// 12420 and say francs, while the words said euros).
TEST_F(ServerTest, AChangeoverDayThatIsNotADayGivesEurosAsTheWordsDo) {
  // Each value is tried on a freshly built store, and both must give an "E" header and an amount
  // ending in " euros".
  for (const char* notADay : {"12420,5", "12420x"}) {
    store = orbalink::Open(":memory:");
    SetUp();
    talbreno::DynamicArray constants(store->OpenFile("CONSTANTESPAIE")->Read("1")->Value());
    constants.SetValue(9, notADay);
    store->OpenFile("CONSTANTESPAIE")->Write("1", constants.Value());
    Bill("200112", funds);
    const Rows rows = ArchiveRows(WorkList().front());
    EXPECT_EQ(rows[0].at(8), "E") << notADay;
    std::string amount;
    for (const auto& row : rows) {
      for (const std::string& cell : row) {
        if (cell.rfind("Montant : ", 0) == 0) amount = cell;
      }
    }
    EXPECT_TRUE(amount.ends_with(" euros")) << notADay << ": " << amount;
  }
}

}  // namespace
}  // namespace server::testing
