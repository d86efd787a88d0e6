/*
 * Checks a PDF file against the documents an archive delivered: the file is read whole, the
 * existing store is opened, CheckDocument gives a verdict, and Say turns it into one line on the
 * output and an exit code. DefineVerify declares the database option and the required FILE
 * positional, and its handler reads both only after the command line has been parsed, through
 * shared strings that outlive the definition.
 */
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/Commands.h"
#include "app/DatabaseOption.h"
#include "app/DocumentCheck.h"
#include "app/ServerSide.h"
#include "app/Translation.h"

namespace talbreno::app {
namespace {

// Reads in binary mode so the bytes reach the comparison untouched; a missing path or a directory
// is refused as BadInput, and the error code keeps is_regular_file from throwing.
std::string ReadDocument(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw BadInput(Tr("cannot read {1}: not a file", {path}));
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in && !in.eof()) throw BadInput(Tr("cannot read {1}", {path}));
  return std::move(bytes).str();
}

// "000049 to 000051" for numbers that follow each other, else each: "000049, 000052".
std::string NumberList(const std::vector<std::string>& numbers) {
  // Only runs of three or more count as following: 000049 and 000050 stay "000049, 000050", while
  // 000049, 000050, 000051 become "000049 to 000051"; an empty list gives an empty string.
  bool following = numbers.size() > 2;
  for (std::size_t i = 1; following && i < numbers.size(); ++i) {
    following = std::stol(numbers[i]) == std::stol(numbers[i - 1]) + 1;
  }
  if (following) return Tr("{1} to {2}", {numbers.front(), numbers.back()});
  std::string list;
  for (const std::string& number : numbers) list += (list.empty() ? "" : ", ") + number;
  return list;
}

std::string Statements(const std::vector<std::string>& numbers) {
  return TrCount("statement {2}", "statements {2}", static_cast<long>(numbers.size()),
                 {std::to_string(numbers.size()), NumberList(numbers)});
}

std::string PartNames(const std::vector<std::string>& parts) {
  std::string names;
  for (const std::string& part : parts) {
    // Any part name other than content, fonts or metadata is reported as structure.
    const char* name = part == "content"    ? ToTranslate("content")
                       : part == "fonts"    ? ToTranslate("fonts")
                       : part == "metadata" ? ToTranslate("metadata")
                                            : ToTranslate("structure");
    names += (names.empty() ? "" : ", ") + std::string(Tr(name));
  }
  return names;
}

ExitCode Say(const DocumentCheck& check, const std::string& path, Console& console) {
  using Verdict = DocumentCheck::Verdict;
  // Only an identical document ends as kDone; the three other cases (found but differing in parts,
  // or matching none, with or without statements named) all return kDiffers.
  if (check.verdict == Verdict::kIdentical) {
    console.out << Tr("{1} is, byte for byte, the document delivered with {2} ({3})",
                      {path, Statements(StatementNumbers(check.document->statements)),
                       check.document->seal.standard})
                << "\n";
    return ExitCode::kDone;
  }
  if (check.verdict == Verdict::kDiffers) {
    console.out << Tr("{1} differs from the document delivered with {2}; what differs: {3}",
                      {path, Statements(StatementNumbers(check.document->statements)),
                       PartNames(check.differing)})
                << "\n";
  } else if (check.named.empty()) {
    console.out << Tr("{1} differs from every document this archive delivered, and names no "
                      "statement",
                      {path})
                << "\n";
  } else {
    console.out << Tr("{1} differs from every document this archive delivered; it names {2}",
                      {path, Statements(check.named)})
                << "\n";
  }
  return ExitCode::kDiffers;
}

}  // namespace

Handler DefineVerify(CLI::App& command, Console& console) {
  auto database = std::make_shared<std::string>();
  auto file = std::make_shared<std::string>();
  DeclareDatabase(command, *database);
  command.add_option(Tr("FILE"), *file, Tr("The PDF document to check"))->required();
  CLI::App* app = &command;
  return [app, database, file, &console] {
    const std::string path = DatabaseOf(*app, *database);
    // The document is read before the store is opened, so an unreadable file fails without
    // touching the database.
    const std::string bytes = ReadDocument(*file);
    const std::shared_ptr<orbalink::Store> store = OpenExistingStore(path);
    return Say(CheckDocument(*store, bytes), *file, console);
  };
}

}  // namespace talbreno::app
