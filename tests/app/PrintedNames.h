#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/app/PageGeometry.h"

// The beneficiaries' names as the statements print them, read back from the paper: the
// dot-matrix printer's text and the PDF's words, row by row, against the names the database
// holds.
namespace talbreno::testing {

// By statement number, by file number: the forms the name printed in on that statement's
// rows (one, when all is well).
using PrintedNames = std::map<std::string, std::map<std::string, std::set<std::string>>>;

// The names of the dot-matrix text's detail rows (":invoice:name:file number:...").
PrintedNames NamesOnDotMatrix(const std::string& text);

// The names of the PDF's detail rows: the words of a row between the invoice number and the
// file number. Fails the test when one of those words is crossed by a rule of its page.
PrintedNames NamesOnPages(const std::vector<PageView>& pages);

// Each invoice's name (FACTURORG attribute 2) by the file number it bills, from database.
std::map<std::string, std::string> NamesInDatabase(const std::filesystem::path& database);

// What is wrong with the printed names: a file number printed in two forms, two file numbers
// of different names printed alike on one statement, a word cut with no stop to show it. Empty
// when nothing is.
std::vector<std::string> NameFaults(const PrintedNames& printed,
                                    const std::map<std::string, std::string>& names);

}  // namespace talbreno::testing
