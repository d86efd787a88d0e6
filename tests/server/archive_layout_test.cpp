/*
 * Checks that each archived statement record, read back as rows of values per attribute, follows a
 * fixed section layout: heading block, column headings, detail rows with sub-totals, closing
 * totals, an optional euro line for franc statements, and a trailer. LayoutChecker walks the rows
 * with one cursor, next_, and each section moves it past what it checked, so Check must call the
 * sections in order. Detail adds up net_ and invoices_, and Closing compares the printed totals
 * with them. The other tests check the page width of table rows on the full demo and the
 * row-by-row conversion of a franc invoice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "base/Text.h"
#include "server/Money.h"
#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

namespace text = talbreno::text;

// Strips leading and trailing spaces only, so "  12,50 " gives "12,50"; an empty or all-space cell
// gives "".
std::string Trim(const std::string& cell) {
  const auto first = cell.find_first_not_of(' ');
  return first == std::string::npos ? ""
                                    : cell.substr(first, cell.find_last_not_of(' ') - first + 1);
}

// "12.345,60" back to cents.
std::int64_t Cents(const std::string& amount) {
  std::string digits;
  for (char c : amount) {
    if (c != '.' && c != ',') digits += c;
  }
  // Every dot and comma is dropped before parsing, so "12.345,60" becomes 1234560; "12" without
  // decimals would read as 12 cents, and an empty remainder makes stoll throw.
  return std::stoll(digits);
}

// Counting back from the first comma, every fourth character must be a dot and the others digits,
// with exactly two characters after the comma: "12.345,60" passes (comma at 6, dot at 2), while
// "12345,60" fails because position 1 holds a digit.
bool FrenchNotation(const std::string& amount) {
  const auto comma = amount.find(',');
  if (comma == std::string::npos || amount.size() - comma != 3 || comma == 0) return false;
  for (std::size_t i = 0; i < comma; ++i) {
    const bool dotPlace = (comma - i) % 4 == 0;
    if (dotPlace ? amount[i] != '.' : !std::isdigit(static_cast<unsigned char>(amount[i]))) {
      return false;
    }
  }
  return true;
}

// Attribute 3 is the fund and attribute 6 the activity, so the set counts distinct fund/activity
// pairs among the billed invoices.
std::size_t FundActivityPairs(const std::vector<std::string>& invoices, orbalink::Store& store) {
  std::set<std::string> pairs;
  for (const std::string& key : invoices) {
    const auto item = store.OpenFile("FACTURORG")->Read(key);
    pairs.insert(item->Value(3) + "/" + item->Value(6));
  }
  return pairs.size();
}

// Walks one record section by section, as the layout routines read it.
class LayoutChecker {
 public:
  // Keeps a reference to rows, so the rows must outlive the checker.
  LayoutChecker(const Rows& rows, bool francs) : rows_(rows), francs_(francs) {}

  void Check() {
    ASSERT_GE(rows_.size(), 30u);
    HeadingBlock();
    ColumnHeadings();
    Detail();
    Closing();
  }

 private:
  // Attribute numbers are 1-based, so attribute 1 is rows_[0]; an attribute with no values gives a
  // shared empty string, and one past the end throws from at().
  const std::string& Whole(std::size_t attribute) {
    static const std::string kEmpty;
    const auto& row = rows_.at(attribute - 1);
    return row.empty() ? kEmpty : row.front();
  }
  const std::vector<std::string>& Row(std::size_t attribute) { return rows_.at(attribute - 1); }

  void HeadingBlock() {
    EXPECT_LE(text::Len(Whole(2)), 120u) << "the page number must fit after the top line";
    for (std::size_t slot = 3; slot <= 5; ++slot) EXPECT_FALSE(Whole(slot).empty()) << slot;
    // A "%" in attribute 6 marks an activity without a title, and every later attribute moves down
    // by one; the column-heading marker is then at 14 instead of 13.
    shift_ = Whole(6) == "%" ? 1 : 0;
    EXPECT_NE(Whole(6 + shift_), "%");
    EXPECT_EQ(Row(8 + shift_).size(), 2u) << "line 9 reads two values";
    EXPECT_EQ(Row(11 + shift_).at(0), "") << "line 12 puts value 2 at column 90";
    next_ = 13 + shift_;
  }

  // The 15 heading cells kept in headings_ set the width of every table row that follows; the
  // section leaves next_ on the first detail row.
  void ColumnHeadings() {
    EXPECT_EQ(Whole(next_), "#2");
    headings_ = Row(next_ + 1);
    ASSERT_EQ(headings_.size(), 15u);
    ASSERT_EQ(Row(next_ + 2).size(), 15u);
    EXPECT_EQ(Whole(next_ + 3), "#3");
    next_ += 4;
  }

  // Every cell as wide as its column, so rows line up in a fixed-pitch font.
  void ExpectAligned(const std::vector<std::string>& cells, std::size_t attribute) {
    ASSERT_EQ(cells.size(), 15u) << "row " << attribute;
    for (std::size_t c = 0; c < 15; ++c) {
      EXPECT_EQ(text::Len(cells[c]), text::Len(headings_[c]))
          << "row " << attribute << " cell " << c + 1;
    }
  }

  // run counts consecutive invoices of one dossier (cell 3). A "Sous-Total" row is accepted only
  // after two or more and resets run, and a change of dossier after two or more without one fails:
  // A, A, Sous-Total, B gives run 1, 2, 0, 1.
  void Detail() {
    std::string dossier;
    std::size_t run = 0;
    for (; Whole(next_) != "#4"; ++next_) {
      ASSERT_LT(next_, rows_.size()) << "no #4 marker";
      const auto& cells = Row(next_);
      ExpectAligned(cells, next_);
      ASSERT_NE(cells[0].front(), '#');
      if (Trim(cells[1]) == "Sous-Total") {
        EXPECT_GE(run, 2u) << "a sub-total only after a beneficiary with several invoices";
        run = 0;
        continue;
      }
      if (run >= 2 && cells[2] != dossier)
        ADD_FAILURE() << "missing sub-total before row " << next_;
      run = cells[2] == dossier ? run + 1 : 1;
      dossier = cells[2];
      // Column 14 holds each invoice's net amount, summed in cents for Closing.
      net_ += Cents(Trim(cells[13]));
      ++invoices_;
    }
    EXPECT_GT(invoices_, 0u);
    // The row after "#4" has one dash string per column, each as long as its heading; next_ then
    // skips the marker and this row to land on "#5".
    const auto& widths = Row(next_ + 1);
    ASSERT_EQ(widths.size(), 15u);
    for (std::size_t c = 0; c < 15; ++c) {
      EXPECT_EQ(widths[c], std::string(text::Len(headings_[c]), '-')) << "widths cell " << c + 1;
    }
    next_ += 2;
  }

  void Closing() {
    EXPECT_EQ(Whole(next_), "#5");
    EXPECT_EQ(Whole(next_ + 1), "%");
    const auto& total = Row(next_ + 2);
    ExpectAligned(total, next_ + 2);
    EXPECT_EQ(Trim(total[1]), "Total");
    // The printed total must equal the sum of the detail rows' net column.
    EXPECT_EQ(Cents(Trim(total[13])), net_);
    next_ += 3;
    // A franc statement has one more 16-cell row giving the euro value of the total in cells 6 and
    // 7, and every cell after it moves down by one.
    if (francs_) {
      const auto& euro = Row(next_);
      ASSERT_EQ(euro.size(), 16u);
      for (std::size_t c = 0; c < 16; ++c) {
        if (c == 5)
          EXPECT_EQ(euro[c], "Soit en euro : ");
        else if (c == 6)
          EXPECT_EQ(euro[c], FrenchAmount(FrancsToEuroCents(net_)));
        else
          EXPECT_EQ(euro[c], "") << "T2 cell " << c + 1;
      }
      ++next_;
    }
    EXPECT_EQ(Whole(next_), "#6");
    // The count line must contain the number of invoices followed by " facture", which "3
    // factures" also satisfies.
    EXPECT_NE(Whole(next_ + 1).find(std::to_string(invoices_) + " facture"), std::string::npos);
    EXPECT_EQ(Whole(next_ + 2), "#7");
    EXPECT_FALSE(Whole(next_ + 3).empty());
    const std::string amount = Whole(next_ + 4);
    EXPECT_TRUE(FrenchNotation(amount)) << amount;
    EXPECT_EQ(Cents(amount), net_);
    const auto& s1 = Row(next_ + 6);
    ASSERT_EQ(s1.size(), 3u);
    // The town line whole, its date's year with it.
    EXPECT_EQ(s1[0].rfind("Fait à ", 0), 0u) << s1[0];
    // The last 15 characters are the date tail ", le dd/mm/yyyy": five for ", le ", then slashes
    // at 7 and 10; a shorter line is taken whole.
    const std::string date = s1[0].substr(std::max<std::size_t>(s1[0].size(), 15) - 15);
    EXPECT_TRUE(date.rfind(", le ", 0) == 0 && date[7] == '/' && date[10] == '/') << s1[0];
    EXPECT_EQ(Row(next_ + 7).size(), 5u);
    // Two attributes follow the five-value row, and the record must end with them.
    EXPECT_EQ(rows_.size(), next_ + 9) << "S3 and S4 end the record";
  }

  const Rows& rows_;
  bool francs_;
  std::size_t shift_ = 0;
  std::size_t next_ = 0;
  std::vector<std::string> headings_;
  std::int64_t net_ = 0;
  std::size_t invoices_ = 0;
};

TEST_F(ServerTest, EveryRecordFollowsTheArchiveLayoutInFrancsAndInEuros) {
  // December 2001 is checked as a franc statement and June 2002 as a euro one.
  for (const auto& [period, francs] : {std::pair{"200112", true}, std::pair{"200206", false}}) {
    const auto selected = Bill(period, funds);
    const auto keys = WorkList();
    EXPECT_EQ(keys.size(), FundActivityPairs(selected, *store))
        << "one statement per fund and activity";
    bool withoutTitle = false;
    for (const std::string& key : keys) {
      SCOPED_TRACE(key);
      const Rows rows = ArchiveRows(key);
      EXPECT_EQ(rows.at(0).at(0), key);
      EXPECT_EQ(rows.at(0).at(8), francs ? "F" : "E");
      // rows.at(5) is attribute 6; at least one statement in each period must lack the activity
      // title.
      withoutTitle = withoutTitle || rows.at(5).at(0) == "%";
      LayoutChecker(rows, francs).Check();
    }
    EXPECT_TRUE(withoutTitle) << "the activity without a title gives attribute 6 \"%\"";
  }
}

// The whole demo, whose longest names and providers would make the table too wide.
class FullDemoTest : public ServerTest {
 protected:
  FullDemoTest() { options = DemoOptions{}; }
};

TEST_F(FullDemoTest, TableRowsKeepToTheColumnsOfTheLandscapePage) {
  Bill("200206", funds);
  for (const std::string& key : WorkList()) {
    const Rows rows = ArchiveRows(key);
    for (std::size_t row = 0; row < rows.size(); ++row) {
      // Only 15-cell rows are table rows; every other row is skipped.
      if (rows[row].size() != 15 || rows[row][0] == "#4") continue;
      // Printed as a separator, then each cell followed by a separator.
      std::size_t printed = 16;
      for (const std::string& cell : rows[row]) printed += text::Len(cell);
      EXPECT_LE(printed, 132u) << key << " row " << row + 1;
    }
  }
}

// Gross and share are each converted from francs and the net column must equal their difference,
// not the conversion of the franc net.
TEST_F(ServerTest, FrancInvoicesAreConvertedRowByRowInAnEuroStatement) {
  const auto selected = Bill("200206", funds);
  // Invoice of November 2001: billed in francs, printed in euros.
  const auto francInvoice = std::find_if(selected.begin(), selected.end(), [&](const auto& key) {
    return store->OpenFile("FACTURORG")->Read(key)->Value(4) == "200111";
  });
  ASSERT_NE(francInvoice, selected.end());
  const auto invoice = store->OpenFile("FACTURORG")->Read(*francInvoice);
  const std::int64_t gross = FrancsToEuroCents(std::stoll(invoice->Value(12)));
  const std::int64_t share = FrancsToEuroCents(std::stoll(invoice->Value(14)));
  // Attribute 10 of the invoice is its statement key, and the row whose first cell is the invoice
  // key is its line.
  for (const auto& row : ArchiveRows(invoice->Value(10))) {
    if (row.empty() || Trim(row[0]) != *francInvoice) continue;
    EXPECT_EQ(Trim(row[10]), FrenchAmount(gross));
    EXPECT_EQ(Trim(row[12]), FrenchAmount(share));
    EXPECT_EQ(Trim(row[13]), FrenchAmount(gross - share));
    return;
  }
  ADD_FAILURE() << "invoice " << *francInvoice << " not on its statement";
}

}  // namespace
}  // namespace server::testing
