/*
 * Resolves a --printer value to an index among the printer names, and lists the printers in
 * aligned columns. ResolvePrinter tries an exact name first, then a whole number; the collection's
 * overload turns that failure into a server error when the print server was unreachable. Column
 * widths are counted in UTF-8 characters so translated labels stay aligned.
 */
#include "app/Printers.h"

#include <algorithm>
#include <charconv>
#include <iomanip>
#include <sstream>

#include "app/ExitCode.h"
#include "app/Translation.h"
#include "platform/PrinterCollection.h"

namespace talbreno::app {
namespace {

// Names with their indexes for the error messages, e.g. {"PDF", "MATRIC"} gives "0 PDF, 1 MATRIC".
std::string Listed(const std::vector<std::string>& names) {
  std::string listed;
  for (std::size_t i = 0; i < names.size(); ++i) {
    listed += (i == 0 ? "" : ", ") + std::to_string(i) + " " + names[i];
  }
  return listed;
}

// The characters of text, not its bytes: a translation's accents take one column each.
std::size_t Characters(const std::string& text) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is the two bytes 0xC3
  // 0xA9 and counts once.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Padded(const std::string& text, std::size_t width) {
  const std::size_t characters = Characters(text);
  return characters >= width ? text : text + std::string(width - characters, ' ');
}

}  // namespace

std::int16_t ResolvePrinter(const std::vector<std::string>& names, const std::string& wanted) {
  // A name is tried before a number, so a printer named "2" is chosen by its name even when index
  // 2 exists.
  const auto count = std::count(names.begin(), names.end(), wanted);
  if (count > 1) {
    throw BadInput(Tr("printer name \"{1}\" is given to several printers; choose by index: {2}",
                      {wanted, Listed(names)}));
  }
  if (count == 1) {
    return static_cast<std::int16_t>(std::find(names.begin(), names.end(), wanted) - names.begin());
  }
  long index = -1;
  const auto [end, error] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), index);
  // from_chars accepts a prefix ("1x" parses as 1 and stops at "x"), so the whole text must be
  // consumed for it to count as an index.
  const bool number =
      !wanted.empty() && error == std::errc{} && end == wanted.data() + wanted.size();
  if (!number || index < 0 || static_cast<std::size_t>(index) >= names.size()) {
    throw BadInput(Tr("unknown printer \"{1}\": the printers are {2}", {wanted, Listed(names)}));
  }
  return static_cast<std::int16_t>(index);
}

std::int16_t ResolvePrinter(const platform::PrinterCollection& printers,
                            const std::string& wanted) {
  try {
    return ResolvePrinter(printers.Names(), wanted);
  } catch (const BadInput&) {
    // Only a BadInput is turned into this error, and only when the spooler could not be reached;
    // otherwise the unknown-printer message is rethrown as it was.
    const auto& unreachable = printers.SpoolerUnreachable();
    if (!unreachable) throw;
    throw std::runtime_error(
        Tr("printer \"{1}\" cannot be looked for: {2}; the file printers PDF and MATRIC print "
           "without it",
           {wanted, *unreachable}));
  }
}

std::string PrinterKind(const std::string& name) {
  return Tr(platform::IsDotMatrix(name) ? ToTranslate("dot-matrix") : ToTranslate("page"));
}

void ListPrinters(const platform::PrinterCollection& printers, std::ostream& out) {
  const std::vector<std::string> names = printers.Names();
  std::size_t width = 4;
  // The name column is at least 4 wide and as wide as the longest name.
  for (const std::string& name : names) width = std::max(width, name.size());
  const std::size_t kindWidth = std::max(Characters(Tr("dot-matrix")), Characters(Tr("page")));
  const std::size_t markWidth = Characters(Tr("default"));
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string where;
    if (const auto file = printers.FileOf(i)) where = Tr("writes {1}", {file->string()});
    const std::string mark = i == printers.CurrentIndex() ? Tr("default") : "";
    std::ostringstream line;
    line << std::setw(3) << i << "  " << Padded(names[i], width) << "  "
         << Padded(PrinterKind(names[i]), kindWidth) << "  " << Padded(mark, markWidth) << "  "
         << where;
    std::string text = line.str();
    // Cuts the padding's trailing spaces, left on lines with no mark and no file.
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << "\n";
  }
}

}  // namespace talbreno::app
