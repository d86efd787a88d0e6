#include "app/Printers.h"

#include <algorithm>
#include <charconv>
#include <iomanip>
#include <sstream>

#include "app/ExitCode.h"
#include "platform/PrinterCollection.h"

namespace talbreno::app {
namespace {

std::string Listed(const std::vector<std::string>& names) {
  std::string listed;
  for (std::size_t i = 0; i < names.size(); ++i) {
    listed += (i == 0 ? "" : ", ") + std::to_string(i) + " " + names[i];
  }
  return listed;
}

}  // namespace

std::int16_t ResolvePrinter(const std::vector<std::string>& names, const std::string& wanted) {
  const auto count = std::count(names.begin(), names.end(), wanted);
  if (count > 1) {
    throw BadInput("printer name \"" + wanted +
                   "\" is given to several printers; choose by index: " + Listed(names));
  }
  if (count == 1) {
    return static_cast<std::int16_t>(std::find(names.begin(), names.end(), wanted) - names.begin());
  }
  long index = -1;
  const auto [end, error] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), index);
  const bool number =
      !wanted.empty() && error == std::errc{} && end == wanted.data() + wanted.size();
  if (!number || index < 0 || static_cast<std::size_t>(index) >= names.size()) {
    throw BadInput("unknown printer \"" + wanted + "\": the printers are " + Listed(names));
  }
  return static_cast<std::int16_t>(index);
}

std::string PrinterKind(const std::string& name) {
  return platform::IsDotMatrix(name) ? "dot-matrix" : "page";
}

void ListPrinters(const platform::PrinterCollection& printers, std::ostream& out) {
  const std::vector<std::string> names = printers.Names();
  std::size_t width = 4;
  for (const std::string& name : names) width = std::max(width, name.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string where;
    if (const auto file = printers.FileOf(i)) where = "writes " + file->string();
    std::ostringstream line;
    line << std::setw(3) << i << "  " << std::left << std::setw(static_cast<int>(width)) << names[i]
         << "  " << std::setw(10) << PrinterKind(names[i]) << std::right
         << (i == printers.CurrentIndex() ? "  default" : "         ") << "  " << where;
    std::string text = line.str();
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << "\n";
  }
}

}  // namespace talbreno::app
