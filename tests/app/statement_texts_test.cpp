#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "data/DynamicArray.h"
#include "orbalink/Orbalink.h"
#include "server/Files.h"
#include "tests/app/Command.h"
#include "tests/app/DemoFixture.h"
#include "tests/app/PageGeometry.h"
#include "tests/app/PrintedNames.h"

namespace talbreno::testing {
namespace {

using ::testing::HasSubstr;
namespace facturorg = server::facturorg;
namespace tables = server::tables;

// The landscape sheet's width less its margin, in points: text must end before it.
constexpr double kPrintableRight = 841.8898 - 227 / 20.0;

// The demo's month for CRAMNE, with the names and texts a test gives it, printed to a PDF and
// reprinted on the dot-matrix file printer: the same statements on both.
class OnPaperTest : public DemoFixture {
 protected:
  void SetUp() override { UseDemo(); }

  std::shared_ptr<orbalink::Store> Store() { return orbalink::Open(Database().string()); }
  std::filesystem::path Database() const { return scratch / "run.db"; }

  CommandResult Run(const std::string& command, const std::string& printer,
                    const std::string& output) {
    return RunTalbreno(scratch.Folder(),
                       {command, "--db", "run.db", "--period", "200206", "--entity", "55", "--fund",
                        "CRAMNE", "--printer", printer, "--output", output});
  }

  void PrintBoth() {
    const CommandResult printed = Run("print", "PDF", "run.pdf");
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    const CommandResult reprinted = Run("reprint", "MATRIC", "run.txt");
    ASSERT_EQ(reprinted.exitCode, 0) << reprinted.err;
    text_ = ReadAll(scratch / "run.txt");
    pages_ = ReadPages(scratch / "run.pdf", scratch / "pages");
  }

  // Gives the beneficiaries of the activity's statement, in file number order, these names on
  // every invoice the run bills; their file numbers.
  std::vector<std::string> Rename(const std::string& activity,
                                  const std::vector<std::string>& names) {
    const auto store = Store();
    std::map<std::string, std::vector<std::string>> invoicesOf;
    store->VisitItems("FACTURORG", [&](std::string_view key, std::string_view body) {
      const DynamicArray item{std::string(body)};
      if (item.Value(facturorg::kOrga) == "CRAMNE" &&
          item.Value(facturorg::kActivite) == activity &&
          item.Value(facturorg::kBordereau).empty()) {
        invoicesOf[item.Value(facturorg::kCivilAide)].push_back(std::string(key));
      }
    });
    EXPECT_GE(invoicesOf.size(), names.size());
    std::vector<std::string> files;
    auto beneficiary = invoicesOf.begin();
    for (std::size_t n = 0; n < names.size() && beneficiary != invoicesOf.end(); ++n) {
      for (const std::string& key : beneficiary->second) {
        const auto invoice = store->OpenFile("FACTURORG")->Read(key);
        invoice->SetValue(facturorg::kNomPrenom, names[n]);
        invoice->DBWrite();
      }
      files.push_back((beneficiary++)->first);
    }
    return files;
  }

  // Multiplies the gross amount, the share and the net amount of every invoice of the month's
  // run by factor, and sets those of the beneficiary with file number whose to the amount.
  void ScaleAmounts(int factor, const std::string& whose, const std::string& amount) {
    const auto store = Store();
    const auto invoices = store->OpenFile("FACTURORG");
    std::vector<std::string> keys;
    store->VisitItems("FACTURORG", [&](std::string_view key, std::string_view body) {
      const DynamicArray item{std::string(body)};
      if (item.Value(facturorg::kOrga) == "CRAMNE" && item.Value(facturorg::kBordereau).empty()) {
        keys.emplace_back(key);
      }
    });
    store->InTransaction([&] {
      for (const std::string& key : keys) {
        const auto invoice = invoices->Read(key);
        const bool chosen = invoice->Value(facturorg::kCivilAide) == whose;
        for (const long attribute :
             {facturorg::kMontantBrut, facturorg::kParticipation, facturorg::kMontantNet}) {
          const long long value = std::stoll(invoice->Value(attribute)) * factor;
          invoice->SetValue(attribute, chosen
                                           ? (attribute == facturorg::kParticipation ? "0" : amount)
                                           : std::to_string(value));
        }
        invoice->DBWrite();
      }
    });
  }

  void SetDepartmentText(long attribute, long value, const std::string& text) {
    const auto item = Store()->OpenFile("TABLES")->Read(tables::kDepartement);
    item->SetValue(attribute, value, text);
    item->DBWrite();
  }

  std::string text_;
  std::vector<PageView> pages_;
};

// People whose names differ only past what a ten-column name shows, first names and all: they
// printed alike ("DUPONT- A." twice), or with their surnames cut unmarked ("VINCEN Ja.",
// "LE GO Marie-T."). The figures leave the names' column the room it needs on both the garde à
// domicile statement and the aide ménagère's, whose totals once left none and sent a pair
// alike that far ("D Paulette" twice) to two statements.
TEST_F(OnPaperTest, PeopleWhoseNamesDifferPrintApartTheirCutsMarked) {
  const std::vector<std::string> names = {"DUPONT-MOREL Anne",     "DUPONT-MOREAU Anne",
                                          "VINCENT Jacques",       "VINCENT Jeanne",
                                          "LE GOFF Marie-Thérèse", "LE GOFF Marie-Louise"};
  const std::vector<std::string> files = Rename("GD", names);
  const std::vector<std::string> apart =
      Rename("AM", {"DUPONT-MOREL Paulette", "DUPONT-MOREAU Paulette"});
  PrintBoth();
  const auto inDatabase = NamesInDatabase(Database());
  for (const auto& [paper, printed] :
       {std::pair{"PDF", NamesOnPages(pages_)}, std::pair{"dot-matrix", NamesOnDotMatrix(text_)}}) {
    SCOPED_TRACE(paper);
    const std::vector<std::string> faults = NameFaults(printed, inDatabase);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
    ASSERT_EQ(printed.size(), 3u) << "the fund's three statements, whole";
    EXPECT_EQ(printed.begin()->second.count(apart[0]) + printed.begin()->second.count(apart[1]),
              2u);
    const auto& statement = printed.rbegin()->second;  // the garde's, printed last
    for (std::size_t n = 0; n < names.size(); ++n) {
      ASSERT_EQ(statement.count(files[n]), 1u) << names[n];
      const std::string form = *statement.at(files[n]).begin();
      EXPECT_EQ(form.substr(0, 3), names[n].substr(0, 3)) << "a surname keeps a few letters";
    }
  }
}

// Whether a column rule runs through the middle of the word's line.
bool RunsThroughTheMiddle(const Rule& rule, const WordBox& word) {
  const double middle = (word.yMin + word.yMax) / 2;
  return !rule.horizontal && rule.at > word.xMin && rule.at < word.xMax && rule.from < middle - 1 &&
         rule.to > middle + 1;
}

// A month of large amounts: totals of tens of millions, a beneficiary whose invoices add up
// past six million. The totals used to widen their columns for every row, taking the table
// past the 132 columns of a dot-matrix line (wrapped there), and the month was cut into ten
// statements. Now each activity is one statement, no line passes 132 characters, and a total
// too wide for its column prints across the empty cell before it: its right edge stays the
// column's and no rule crosses it.
TEST_F(OnPaperTest, LargeTotalsKeepToALineAndToOneStatement) {
  ScaleAmounts(100, "100004", "99999999");
  PrintBoth();
  std::istringstream lines(text_);
  std::size_t longest = 0;
  for (std::string line; std::getline(lines, line);) {
    longest = std::max(longest,
                       static_cast<std::size_t>(std::count_if(
                           line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; })));
  }
  EXPECT_LE(longest, 132u);
  EXPECT_THAT(text_, HasSubstr(":       6.304.897,98:"));
  EXPECT_EQ(NamesOnPages(pages_).size(), 3u) << "one statement an activity";

  bool spanned = false;
  for (std::size_t p = 0; p < pages_.size(); ++p) {
    std::vector<double> invoiceRights;  // of the gross and the net amounts
    for (const WordBox& word : pages_[p].words) {
      if (word.text == "999.999,99") invoiceRights.push_back(word.xMax);
    }
    for (const WordBox& word : pages_[p].words) {
      // The figure's first digit stands where the rule would run, so the rule's ends merge
      // with its ink in the page image: the rule must leave at least the row's middle out.
      const bool spanning = word.text == "6.304.897,98";
      for (const Rule& rule : pages_[p].rules) {
        EXPECT_FALSE(spanning ? RunsThroughTheMiddle(rule, word) : Crosses(rule, word))
            << "page " << p + 1 << ": \"" << word.text << "\"";
      }
      if (!spanning || invoiceRights.empty()) continue;
      double nearest = 1000;
      for (const double right : invoiceRights) {
        nearest = std::min(nearest, std::abs(right - word.xMax));
      }
      EXPECT_LT(nearest, 0.1) << "page " << p + 1 << ": the sub-total ends under its column";
      spanned = true;
    }
  }
  EXPECT_TRUE(spanned) << "the sub-total found beside its invoices";
}

// "Fait à <town>, le <date>" and the two signatories on one line, each whole: the town line
// used to be cut to 40 characters (its date's year with it) and the first signatory to 35.
TEST_F(OnPaperTest, TheTownLineAndTheSignatoriesPrintWhole) {
  struct Case {
    std::string town;
    std::string firstSignatory;
    std::string line;
  };
  const Case cases[] = {
      {"Châlons-en-Champagne", "Le Chef du Service des Prestations Sociales",
       "Fait à Châlons-en-Champagne, le 30/06/2002 Le Chef du Service des Prestations Sociales "
       "Le Président du Conseil Général"},
      {"Boulogne-Billancourt-sur-Seine", "Le Chef du Service Prestations",
       "Fait à Boulogne-Billancourt-sur-Seine, le 30/06/2002 Le Chef du Service Prestations     "
       "Le Président du Conseil Général"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.town);
    std::filesystem::remove(Database());
    UseDemo();
    SetDepartmentText(tables::kVille, 1, c.town);
    SetDepartmentText(tables::kSignataires, 1, c.firstSignatory);
    for (const char* file : {"run.pdf", "run.txt"}) std::filesystem::remove(scratch / file);
    std::filesystem::remove_all(scratch / "pages");
    PrintBoth();

    std::istringstream text(text_);
    int lines = 0;
    for (std::string line; std::getline(text, line);) lines += line == c.line;
    EXPECT_EQ(lines, 3) << "one a statement, on the dot-matrix text";

    std::istringstream words(c.line);
    const std::vector<std::string> expected{std::istream_iterator<std::string>(words), {}};
    int found = 0;
    for (const PageView& page : pages_) {
      std::vector<WordBox> row;
      for (const WordBox& word : page.words) {
        if (word.text == "Fait") row.push_back(word);
      }
      if (row.empty()) continue;
      for (const WordBox& word : page.words) {
        if (word.text != "Fait" && std::abs(word.yMin - row[0].yMin) < 0.5) row.push_back(word);
      }
      std::sort(row.begin(), row.end(),
                [](const WordBox& a, const WordBox& b) { return a.xMin < b.xMin; });
      ASSERT_EQ(row.size(), expected.size());
      for (std::size_t w = 0; w < row.size(); ++w) {
        EXPECT_EQ(row[w].text, expected[w]);
        if (w == 0) continue;
        EXPECT_GT(row[w].xMin, row[w - 1].xMax + 5) << "a blank before " << row[w].text;
      }
      EXPECT_LE(row.back().xMax, kPrintableRight);
      ++found;
    }
    EXPECT_EQ(found, 3) << "one a statement, on the PDF";
  }
}

// A text the statements could not print whole is refused before anything is billed, naming
// where it is kept and the room its place has; a reprint prints what was archived.
TEST_F(OnPaperTest, ATextLongerThanItsPlaceIsRefusedBeforeBilling) {
  struct Case {
    std::string file;
    std::string key;
    long attribute;
    long value;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"TABLES", "DEPARTEMENT", tables::kSignataires, 2,
       "Le Président du Conseil Général de la Meuse, par délégation",
       "TABLES DEPARTEMENT, attribute 5, value 2: the text \"Le Président du Conseil Général de "
       "la Meuse, par délégation\" is 59 characters, more than the 57 its place on the "
       "statements has room for; shorten it\n"},
      {"TABLES", "DEPARTEMENT", tables::kVille, 1, std::string(111, 'V'),
       "TABLES DEPARTEMENT, attribute 4, value 1: the text \"" + std::string(111, 'V') +
           "\" is 111 characters, more than the 110 "},
      {"ORGPRISECHARGE", "CRAMNE", server::orgprisecharge::kNom, 1, std::string(87, 'C'),
       "ORGPRISECHARGE CRAMNE, attribute 1, value 1: the text \"" + std::string(87, 'C') +
           "\" is 87 characters, more than the 86 "},
      {"ACTIVITES", "GD", server::activites::kLibelle, 1, std::string(66, 'g'),
       "ACTIVITES GD, attribute 1, value 1: the text \"" + std::string(66, 'g') +
           "\" is 66 characters, more than the 65 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + std::to_string(c.attribute));
    std::filesystem::remove(Database());
    std::filesystem::remove(scratch / "run.pdf");
    UseDemo();
    const auto item = Store()->OpenFile(c.file)->Read(c.key);
    item->SetValue(c.attribute, c.value, c.text);
    item->DBWrite();
    const std::string before =
        RunTalbreno(scratch.Folder(), {"db", "export", "--db", "run.db"}).out;
    const CommandResult result = Run("print", "PDF", "run.pdf");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, HasSubstr("talbreno: " + c.message));
    EXPECT_FALSE(std::filesystem::exists(scratch / "run.pdf"));
    EXPECT_TRUE(RunTalbreno(scratch.Folder(), {"db", "export", "--db", "run.db"}).out == before)
        << "nothing billed";
  }

  std::filesystem::remove(Database());
  UseDemo();
  ASSERT_EQ(Run("print", "MATRIC", "run.txt").exitCode, 0);
  SetDepartmentText(tables::kVille, 1, std::string(111, 'V'));
  const CommandResult reprinted = Run("reprint", "MATRIC", "again.txt");
  EXPECT_EQ(reprinted.exitCode, 0) << reprinted.err;
  EXPECT_TRUE(ReadAll(scratch / "again.txt") == ReadAll(scratch / "run.txt"));
}

}  // namespace
}  // namespace talbreno::testing
