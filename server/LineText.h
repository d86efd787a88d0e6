#pragma once

#include <string>
#include <string_view>

#include "server/StatementTable.h"

// An invoice's table line as bytes, to be set aside on a file and read back whole: a fund and
// activity's month too long to hold is sorted and cut on the side (server/LongMonth.h).
namespace server {

std::string LineText(const InvoiceLine& line);
// The line of LineText's bytes.
InvoiceLine LineOf(std::string_view text);

// Bytes that compare, byte by byte, as the lines compare in table order (by name, file
// number, period and invoice): each field ends with two zero bytes, and a zero byte within it
// is written as a zero and a 0xFF, so that a field that is the start of another sorts first.
std::string TableOrderKey(const InvoiceLine& line);

}  // namespace server
