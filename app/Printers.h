#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace talbreno::platform {
class PrinterCollection;
}

namespace talbreno::app {

// The index of the printer that --printer names: a name of the collection (exactly as
// listed), else a whole number counted from 0. Fails naming the printers there are when it
// names none, or when the name is given to two printers (the index tells them apart).
std::int16_t ResolvePrinter(const std::vector<std::string>& names, const std::string& wanted);
// The same among the collection's printers. When the print server could not be reached, a
// name that is none of the file printers may be one of its queues: that is a failure saying
// the server is not reachable (exit 3), not an unknown printer.
std::int16_t ResolvePrinter(const platform::PrinterCollection& printers, const std::string& wanted);

// "page" or "dot-matrix", as the control tells them apart.
std::string PrinterKind(const std::string& name);

// One line per printer: index, name, kind, where the file printers write, the default
// marked.
void ListPrinters(const platform::PrinterCollection& printers, std::ostream& out);

}  // namespace talbreno::app
