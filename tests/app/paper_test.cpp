/*
 * Prints the demo month once for the whole suite, as a PDF to the PDF printer and then, with the
 * same funds, as a reprint in dot-matrix text. It reads the PDF's pages into word boxes and rule
 * lines held in the shared pages_, and the tests only read those and the two files. Together they
 * check that no rule crosses text, that text stays inside the page, where the sign-off block
 * stands, that names print faithfully, and the 132-column limit. The folder is named by process id
 * and removed when the suite ends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <set>
#include <sstream>

#include "tests/app/Command.h"
#include "tests/app/DemoFixture.h"
#include "tests/app/PageGeometry.h"
#include "tests/app/PrintedNames.h"

namespace talbreno::testing {
namespace {

// The landscape sheet's width less its margin, in points: text must end before it.
constexpr double kPrintableRight = 841.8898 - 227 / 20.0;
// The dot-matrix printer's line width; Columns counts characters against it.
constexpr std::size_t kDotMatrixColumns = 132;

// The demo's month printed once for the suite, as the fund's accountant gets it: the PDF and,
// from the same statements, the dot-matrix printer's text.
class PaperTest : public DemoFixture {
 protected:
  // The process id in the name keeps separate test processes from sharing a folder.
  static std::filesystem::path Folder() {
    return std::filesystem::path(::testing::TempDir()) /
           ("talbreno-paper-" + std::to_string(getpid()));
  }
  // The base set-up runs first, before Pristine() is copied from.
  static void SetUpTestSuite() {
    DemoFixture::SetUpTestSuite();
    std::filesystem::create_directories(Folder());
    // The suite bills a copy, so the pristine database stays as it was for other suites.
    std::filesystem::copy_file(Pristine(), Folder() / "run.db");
    // Four funds, so the document holds enough statements for more than 100 pages.
    const std::vector<std::string> run = {"--db",   "run.db", "--period", "200206", "--entity",
                                          "55",     "--fund", "CRAMNE",   "--fund", "MSA55",
                                          "--fund", "CNRACL", "--fund",   "ORGANIC"};
    std::vector<std::string> print = {"print"};
    print.insert(print.end(), run.begin(), run.end());
    print.insert(print.end(), {"--printer", "PDF", "--output", "run.pdf"});
    ASSERT_EQ(RunTalbreno(Folder(), print).exitCode, 0);
    std::vector<std::string> reprint = {"reprint"};
    reprint.insert(reprint.end(), run.begin(), run.end());
    reprint.insert(reprint.end(), {"--printer", "MATRIC", "--output", "run.txt"});
    ASSERT_EQ(RunTalbreno(Folder(), reprint).exitCode, 0);
    pages_ = ReadPages(Folder() / "run.pdf", Folder() / "pages");
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(Folder());
    DemoFixture::TearDownTestSuite();
  }

  // The pages that hold the département's sign-off block, and where its heading starts.
  static std::map<std::size_t, double> SignOffPages() {
    // Keyed by 1-based page number and valued by the top of the word "partie". If a page holds
    // that word twice, the later word's height wins.
    std::map<std::size_t, double> found;
    for (std::size_t p = 0; p < pages_.size(); ++p) {
      for (const WordBox& word : pages_[p].words) {
        if (word.text == "partie") found[p + 1] = word.yMin;
      }
    }
    return found;
  }

  // Matches whole words only, so a word that merely contains the text does not count.
  static bool Holds(const PageView& page, const std::string& text) {
    for (const WordBox& word : page.words) {
      if (word.text == text) return true;
    }
    return false;
  }

  static inline std::vector<PageView> pages_;
};

TEST_F(PaperTest, NoRuleCrossesTextAndNoTextLeavesThePage) {
  ASSERT_GT(pages_.size(), 100u);
  std::size_t rules = 0;
  int crossings = 0;
  for (std::size_t p = 0; p < pages_.size(); ++p) {
    rules += pages_[p].rules.size();
    for (const Rule& rule : pages_[p].rules) {
      for (const WordBox& word : pages_[p].words) {
        if (!Crosses(rule, word)) continue;
        // Only the first five crossings are reported one by one; the count goes on so the final
        // check still sees them all.
        if (++crossings <= 5) {
          ADD_FAILURE() << "page " << p + 1 << ": the " << (rule.horizontal ? "row" : "column")
                        << " rule at " << rule.at << " pt crosses \"" << word.text << "\" ("
                        << word.yMin << " to " << word.yMax << ")";
        }
      }
    }
    for (const WordBox& word : pages_[p].words) {
      EXPECT_LE(word.xMax, kPrintableRight) << "page " << p + 1 << ": \"" << word.text << "\"";
    }
  }
  EXPECT_EQ(crossings, 0);
  // More than ten rules a page on average shows the rules were really detected, without which zero
  // crossings would prove nothing.
  EXPECT_GT(rules, pages_.size() * 10) << "the rules were found in the page images";
}

TEST_F(PaperTest, SignOffBlockStandsAtOneHeightWithItsStatementsClosing) {
  const auto signOffs = SignOffPages();
  ASSERT_EQ(signOffs.size(), 12u) << "one a statement";
  // The first sign-off page's height is the reference; every other page must match it within 0.01
  // pt.
  const double height = signOffs.begin()->second;
  for (const auto& [page, top] : signOffs) {
    EXPECT_NEAR(top, height, 0.01) << "page " << page;
    EXPECT_TRUE(Holds(pages_[page - 1], "Fait")) << "page " << page
                                                 << " holds the sign-off block without its "
                                                    "statement's closing";
  }
}

// Every beneficiary's name on the PDF and on the dot-matrix text: no word cut without its stop,
// no two people alike on one statement, and on the PDF no rule through a name.
TEST_F(PaperTest, NamesShowTheirCutsAndNoTwoPeoplePrintAlike) {
  // The names as stored; NameFaults compares each paper's printed names against them.
  const auto names = NamesInDatabase(Folder() / "run.db");
  for (const auto& [paper, printed] :
       {std::pair{"PDF", NamesOnPages(pages_)},
        std::pair{"dot-matrix", NamesOnDotMatrix(ReadAll(Folder() / "run.txt"))}}) {
    SCOPED_TRACE(paper);
    EXPECT_EQ(printed.size(), 12u) << "the names of every statement were read";
    const std::vector<std::string> faults = NameFaults(printed, names);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
  }
}

// Code points, not bytes: "é" takes one column.
std::size_t Columns(const std::string& line) {
  std::size_t count = 0;
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). "é" is C3 A9: C3 counts
  // and A9 does not, so it takes one column.
  for (const char c : line) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

TEST_F(PaperTest, DotMatrixLinesKeepTo132ColumnsAndTheSignOffToOneLine) {
  std::istringstream text(ReadAll(Folder() / "run.txt"));
  std::set<std::size_t> signOffLines;
  std::size_t lineOfPage = 0;
  std::size_t lines = 0;
  // A form feed opens each new page; it is removed before counting and resets the line number
  // within the page.
  for (std::string line; std::getline(text, line); ++lines, ++lineOfPage) {
    if (!line.empty() && line.front() == '\f') {
      line.erase(0, 1);
      lineOfPage = 0;
    }
    EXPECT_LE(Columns(line), kDotMatrixColumns) << "line " << lines + 1 << ": " << line;
    // Records the line within its page where the heading falls; a set of one line means it falls
    // on the same line on every page that holds it.
    if (line.find("partie réservée") != std::string::npos) signOffLines.insert(lineOfPage);
  }
  // More than 1000 lines confirms the whole month was read.
  EXPECT_GT(lines, 1000u);
  EXPECT_EQ(signOffLines.size(), 1u) << "the block's heading on one line of every last page";
}

}  // namespace
}  // namespace talbreno::testing
