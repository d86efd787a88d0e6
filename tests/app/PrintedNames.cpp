/*
 * Turns the two printed forms of the statements back into names so they can be checked.
 * NamesOnDotMatrix parses the printer's text by its colon-separated cells. NamesOnPages walks the
 * PDF's words line by line, and fails the test where a rule crosses a name word. Both fill the
 * same PrintedNames map, keyed by the statement number last seen above each row. NamesInDatabase
 * gives the name each file number should show, and NameFaults compares a filled map against those
 * names.
 */
#include "tests/app/PrintedNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>

#include "data/DynamicArray.h"
#include "orbalink/Orbalink.h"
#include "server/Files.h"

namespace talbreno::testing {
namespace {

// True only for exactly count ASCII digits: "0000049" passes for 7, while "000049" and " 000049"
// do not.
bool AllDigits(const std::string& text, std::size_t count) {
  return text.size() == count &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Trims blanks only, not tabs; a cell of blanks alone returns "" before find_last_not_of's npos
// could be used.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A trailing separator adds no empty part ("a:b:" gives two parts), but a leading one gives an
// empty first part.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// The statement number a header line names ("BORDEREAU N° 000049"), or "".
std::string StatementNumber(const std::string& line) {
  // Static, so the pattern is compiled once for all the lines read.
  static const std::regex number("BORDEREAU N° ([0-9]{6})");
  std::smatch match;
  return std::regex_search(line, match, number) ? match[1].str() : "";
}

// A page's words by line, top to bottom, each line's words left to right.
std::vector<std::vector<WordBox>> Lines(const PageView& page) {
  // Words whose top rounds to the same whole point share a line; the map's key order gives the
  // lines top to bottom.
  std::map<long, std::vector<WordBox>> byLine;
  for (const WordBox& word : page.words) byLine[std::lround(word.yMin)].push_back(word);
  std::vector<std::vector<WordBox>> lines;
  for (auto& [y, words] : byLine) {
    std::sort(words.begin(), words.end(),
              [](const WordBox& a, const WordBox& b) { return a.xMin < b.xMin; });
    lines.push_back(std::move(words));
  }
  return lines;
}

void ExpectUncrossed(const PageView& page, const WordBox& word, std::size_t pageNumber) {
  for (const Rule& rule : page.rules) {
    EXPECT_FALSE(Crosses(rule, word)) << "page " << pageNumber << ": a rule at " << rule.at
                                      << " pt crosses \"" << word.text << "\"";
  }
}

// Whether printed shows every word it cuts with a stop: each of its words is one of name's
// or ends with ".".
bool CutsMarked(const std::string& printed, const std::string& name) {
  const std::vector<std::string> whole = Split(name, ' ');
  for (const std::string& word : Split(printed, ' ')) {
    if (word.empty() || word.back() == '.') continue;
    if (std::find(whole.begin(), whole.end(), word) == whole.end()) return false;
  }
  return true;
}

}  // namespace

PrintedNames NamesOnDotMatrix(const std::string& text) {
  PrintedNames printed;
  std::string statement;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // A header line sets the statement before the same line is tried as a detail row; rows before
    // any header are filed under statement "".
    if (const std::string number = StatementNumber(line); !number.empty()) statement = number;
    const std::vector<std::string> cells = Split(line, ':');
    // The leading colon leaves cells[0] empty, so cells[1] is the invoice, cells[2] the name and
    // cells[3] the file number.
    if (cells.size() < 5 || !AllDigits(Trimmed(cells[1]), 7)) continue;
    printed[statement][Trimmed(cells[3])].insert(Trimmed(cells[2]));
  }
  return printed;
}

PrintedNames NamesOnPages(const std::vector<PageView>& pages) {
  PrintedNames printed;
  std::string statement;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const std::vector<WordBox>& line : Lines(pages[p])) {
      // Looks for BORDEREAU N° followed by a word anywhere in the line; that word stays the
      // statement for every later row, across pages, until the next header.
      for (std::size_t w = 1; w + 1 < line.size(); ++w) {
        if (line[w].text == "N°" && line[w - 1].text == "BORDEREAU") statement = line[w + 1].text;
      }
      // A detail row starts with a seven-digit invoice number and has room for at least a name
      // word and a file number.
      if (line.size() < 3 || !AllDigits(line[0].text, 7)) continue;
      std::string name;
      std::size_t w = 1;
      // The name is every word up to the first six-digit word, the file number. A row with no such
      // word records nothing, though its words were still checked against the rules.
      for (; w < line.size() && !AllDigits(line[w].text, 6); ++w) {
        name += (name.empty() ? "" : " ") + line[w].text;
        ExpectUncrossed(pages[p], line[w], p + 1);
      }
      if (w < line.size()) printed[statement][line[w].text].insert(name);
    }
  }
  return printed;
}

std::map<std::string, std::string> NamesInDatabase(const std::filesystem::path& database) {
  std::map<std::string, std::string> names;
  const auto store = orbalink::Open(database.string());
  // Every FACTURORG item is visited; when two invoices bill one file, the name of the one visited
  // later is kept.
  store->VisitItems("FACTURORG", [&](std::string_view, std::string_view body) {
    const DynamicArray item{std::string(body)};
    names[item.Value(server::facturorg::kCivilAide)] = item.Value(server::facturorg::kNomPrenom);
  });
  return names;
}

std::vector<std::string> NameFaults(const PrintedNames& printed,
                                    const std::map<std::string, std::string>& names) {
  std::vector<std::string> faults;
  for (const auto& [statement, files] : printed) {
    std::map<std::string, std::string> whose;  // printed form -> the first file printed so
    for (const auto& [file, forms] : files) {
      // at() throws std::out_of_range when a printed file number has no invoice in names.
      const std::string& name = names.at(file);
      if (forms.size() > 1) faults.push_back(statement + ": " + file + " printed two ways");
      for (const std::string& form : forms) {
        if (!CutsMarked(form, name)) {
          faults.push_back(statement + ": \"" + form + "\" for \"" + name + "\" cuts unmarked");
        }
        // A form already taken is a fault only when the earlier file's name differs, so two files
        // of one person may print alike. Take names {A: "MARTIN Zoé", B: "MARTIN Zoe"}, both
        // printed "MARTIN Z.": each passes CutsMarked, B finds the form taken by A, and one fault
        // is added.
        const auto [first, added] = whose.emplace(form, file);
        if (!added && names.at(first->second) != name) {
          faults.push_back(statement + ": \"" + name + "\" and \"" + names.at(first->second) +
                           "\" both print \"" + form + "\"");
        }
      }
    }
  }
  return faults;
}

}  // namespace talbreno::testing
