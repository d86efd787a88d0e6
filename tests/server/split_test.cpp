#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/Lookups.h"
#include "server/StatementSplit.h"

namespace server {
namespace {

// Beneficiaries by the number of their invoices, in table order.
std::vector<InvoiceLine> Lines(const std::vector<std::size_t>& invoicesEach) {
  std::vector<InvoiceLine> lines;
  for (std::size_t b = 0; b < invoicesEach.size(); ++b) {
    for (std::size_t i = 0; i < invoicesEach[b]; ++i) {
      InvoiceLine line;
      line.civilAide = "B" + std::to_string(b);
      line.key = line.civilAide + "-" + std::to_string(i);
      lines.push_back(line);
    }
  }
  return lines;
}

// Each statement as the invoice count of each beneficiary part on it.
std::vector<std::vector<std::size_t>> Shape(const std::vector<std::vector<InvoiceLine>>& parts) {
  std::vector<std::vector<std::size_t>> shape;
  for (const auto& part : parts) {
    shape.emplace_back();
    for (std::size_t line = 0; line < part.size(); ++line) {
      if (line == 0 || part[line].civilAide != part[line - 1].civilAide) shape.back().push_back(0);
      ++shape.back().back();
    }
  }
  return shape;
}

TEST(SplitTest, StatementsKeepUnderTheRowLimitAndBeneficiariesTogether) {
  struct Case {
    std::vector<std::size_t> beneficiaries;
    std::size_t maxRows;
    std::vector<std::vector<std::size_t>> statements;
  };
  const Case cases[] = {
      // 3 + 3 rows (two invoices and a sub-total each) fill 6 rows exactly: one statement.
      {{2, 2}, 6, {{2, 2}}},
      // One row more goes to a second statement, whole.
      {{2, 2, 1}, 6, {{2, 2}, {1}}},
      {{2, 2, 2}, 6, {{2, 2}, {2}}},
      // Single invoices have no sub-total: six fit six rows.
      {{1, 1, 1, 1, 1, 1, 1}, 6, {{1, 1, 1, 1, 1, 1}, {1}}},
      // A beneficiary longer than a statement is cut: each part with its sub-total fills one.
      {{1, 12}, 6, {{1}, {5}, {5}, {2}}},
      {{}, 6, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shape(SplitIntoStatements(Lines(c.beneficiaries), c.maxRows)), c.statements)
        << "limit " << c.maxRows << ", " << c.beneficiaries.size() << " beneficiaries";
  }
}

TEST(SplitTest, AtTheRealLimitEveryInvoiceIsOnExactlyOneStatement) {
  // Beneficiaries of two invoices take three rows: 10,000 of them fill the limit exactly.
  const std::size_t pairs = kMaxStatementRows / 3;
  for (const std::size_t beneficiaries : {pairs, pairs + 1}) {
    const auto parts = SplitIntoStatements(Lines(std::vector<std::size_t>(beneficiaries, 2)));
    ASSERT_EQ(parts.size(), beneficiaries == pairs ? 1u : 2u);
    std::size_t lines = 0;
    for (const auto& part : parts) lines += part.size();
    EXPECT_EQ(lines, 2 * beneficiaries);
    EXPECT_EQ(parts.front().size(), 2 * pairs);
  }
}

// Invoices of one amount each, every one its own beneficiary.
std::vector<InvoiceLine> Amounts(int count, std::int64_t gross) {
  std::vector<InvoiceLine> lines;
  for (int i = 0; i < count; ++i) {
    InvoiceLine line;
    line.key = std::to_string(1000000 + i).substr(1);
    line.civilAide = "B" + line.key;
    line.name = "DUPONT Jean";
    line.period = "200206";
    line.gross = gross;
    line.net = gross;
    lines.push_back(line);
  }
  return lines;
}

// A fund's month under the row limit is one statement whatever its total up to
// 999.999.999,99: 29,000 invoices of 34.482,75 add up to 999.999.750,00.
TEST(SplitTest, AMonthUnderTheRowLimitIsOneStatementWhateverItsTotal) {
  const auto statements = LayOutForThePage(Amounts(29000, 3448275));
  ASSERT_EQ(statements.size(), 1u);
  EXPECT_EQ(statements[0].second.sums.net, 99999975000);
}

// The closing writes the net total out in words, which stop at 999.999.999,99.
TEST(SplitTest, TotalsPastWhatWordsSayAreHalvedNotRefused) {
  // A thousand invoices of 12.345.678,90 add up past twelve billion.
  const auto statements = LayOutForThePage(Amounts(1000, 1234567890));
  ASSERT_GE(statements.size(), 2u);
  std::size_t invoices = 0;
  std::int64_t gross = 0;
  for (const auto& [lines, table] : statements) {
    EXPECT_EQ(table.invoices, lines.size());
    EXPECT_LT(table.sums.net, 100000000000);
    invoices += table.invoices;
    gross += table.sums.gross;
  }
  EXPECT_EQ(invoices, 1000u);
  EXPECT_EQ(gross, 1234567890000);
  // One statement is kept whole when it fits.
  EXPECT_EQ(LayOutForThePage(Amounts(3, 1234567890)).size(), 1u);
}

TEST(SplitTest, AnInvoiceTooWideForThePageIsStillRefused) {
  EXPECT_THROW(LayOutForThePage(Amounts(1, 123456789012)), TooWideForThePage);
  EXPECT_THROW(LayOutForThePage(Amounts(5, 123456789012)), TooWideForThePage);
}

}  // namespace
}  // namespace server
