#include "server/LongMonth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "server/LineText.h"

namespace server {
namespace {

struct Printed {
  std::vector<std::string> keys;
  std::vector<std::size_t> widths;
  bool operator==(const Printed&) const = default;
};

// A statement as a failure shows it: its invoices' count and first and last keys.
void PrintTo(const Printed& printed, std::ostream* out) {
  *out << printed.keys.size() << " invoices";
  if (!printed.keys.empty()) *out << " " << printed.keys.front() << ".." << printed.keys.back();
}

// A month of people alike and not, some with many invoices, some amounts large enough that
// their totals halve a statement, in no order.
std::vector<InvoiceLine> Month(std::size_t invoices, unsigned seed) {
  const char* names[] = {"DUPONT Jean",  "DUPONT Jeanne", "DUPONT-MOREL Anne", "DUPONT-MOREAU Anne",
                         "LE GOFF Yves", "MARTIN Marie",  "MARTINEZ Maria",    "ZOLA Émile"};
  std::mt19937 random(seed);
  std::vector<InvoiceLine> lines;
  for (std::size_t n = 0; n < invoices; ++n) {
    // A few people take most invoices: some have more than a statement holds.
    const std::size_t person = random() % 4 == 0 ? random() % 3 : random() % 60;
    InvoiceLine line;
    line.key = "F" + std::to_string(100000 + n);
    line.civilAide = std::to_string(500000 + person);
    line.name = names[person % 8];
    line.provider = "Aide à domicile";
    line.sector = "Woëvre-Nord";
    line.accord = "P" + line.civilAide;
    line.period = "2002" + std::string(random() % 2 ? "05" : "06");
    line.gir = "4";
    line.hoursPlanned = 15167;
    line.hoursDone = 3000;
    line.rate = 1850;
    line.gross = random() % 10 == 0 ? 500000000 : 1000 + random() % 90000;
    line.shareRate = 1250;
    line.share = line.gross / 8;
    line.net = line.gross - line.share;
    lines.push_back(line);
  }
  return lines;
}

std::vector<Printed> HeldWhole(const std::vector<InvoiceLine>& month, std::size_t maxRows) {
  std::vector<Printed> printed;
  for (auto& part : SplitIntoStatements(InTableOrder(month), maxRows)) {
    for (CutStatement& statement : CutForThePage(std::move(part))) {
      printed.push_back({{}, statement.widths});
      for (const InvoiceLine& line : statement.lines) printed.back().keys.push_back(line.key);
    }
  }
  return printed;
}

std::vector<Printed> OnTheSide(const std::vector<InvoiceLine>& month, std::size_t maxRows) {
  SetAside aside;
  LongMonth long_month(
      aside,
      [&](const LongMonth::LineTaker& take) {
        for (const InvoiceLine& line : month) take(line);
      },
      maxRows);
  std::vector<Printed> printed;
  for (std::size_t n = 0; n < long_month.Statements(); ++n) {
    CutStatement statement = long_month.Next();
    printed.push_back({{}, statement.widths});
    for (const InvoiceLine& line : statement.lines) printed.back().keys.push_back(line.key);
    // Laid out in its widths as a held month's part would be.
    EXPECT_NO_THROW(statement.LaidOut());
  }
  return printed;
}

// Sorted in runs, merged, split as it comes and fitted part by part, a month gives the
// statements it gives held whole: the same invoices on each, in the same order and widths.
TEST(LongMonthTest, CutOnTheSideAsWhenHeldWhole) {
  struct Case {
    std::size_t invoices;
    std::size_t maxRows;
  };
  for (const Case& c : {Case{400, 12}, Case{3000, 100}, Case{5000, 2000}, Case{50, 100}}) {
    const std::vector<InvoiceLine> month = Month(c.invoices, static_cast<unsigned>(c.maxRows));
    const std::vector<Printed> expected = HeldWhole(month, c.maxRows);
    ASSERT_GT(expected.size(), c.invoices > c.maxRows ? 1u : 0u);
    EXPECT_EQ(OnTheSide(month, c.maxRows), expected)
        << c.invoices << " invoices, " << c.maxRows << " rows a statement";
  }
}

// Lines set aside come back as they were, and their keys sort them as the table does, zero
// and high bytes, and names that start others, included.
TEST(LongMonthTest, LinesSetAsideKeepTheirFieldsAndTheirOrder) {
  const std::string names[] = {
      "A", "A B", std::string("A\0B", 3), std::string("A\0", 2), "A\x01", "\xff", "", "B"};
  std::vector<InvoiceLine> lines;
  for (std::size_t n = 0; n < 64; ++n) {
    InvoiceLine line;
    line.name = names[n % 8];
    line.civilAide = names[(n / 8) % 8];
    line.period = n % 3 ? "200206" : "";
    line.key = std::to_string(n % 5);
    line.provider = std::string("p\0q", 3);
    line.net = -static_cast<std::int64_t>(n) * 1000000007;
    line.gir = std::to_string(n);
    lines.push_back(line);
  }
  const auto fields = [](const InvoiceLine& line) {
    return std::tie(line.key, line.civilAide, line.name, line.provider, line.sector, line.accord,
                    line.period, line.gir, line.hoursPlanned, line.hoursDone, line.rate, line.gross,
                    line.shareRate, line.share, line.net);
  };
  for (const InvoiceLine& line : lines) {
    const InvoiceLine back = LineOf(LineText(line));
    EXPECT_TRUE(fields(back) == fields(line)) << line.gir;
  }
  std::vector<InvoiceLine> byKey = lines;
  std::stable_sort(byKey.begin(), byKey.end(), [](const InvoiceLine& a, const InvoiceLine& b) {
    return TableOrderKey(a) < TableOrderKey(b);
  });
  const std::vector<InvoiceLine> byTable = InTableOrder(lines);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    EXPECT_TRUE(fields(byKey[n]) == fields(byTable[n])) << n;
  }
}

}  // namespace
}  // namespace server
