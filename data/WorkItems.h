#pragma once

#include <string>
#include <vector>

#include "data/DynamicArray.h"

// The login's work items in TEMPO, which the control, the archive generation and the hosts
// share: the selection handed to the generation, and the list of statements it archived.
// Their names are spelled here and nowhere else.
namespace talbreno::workitems {

// The file that holds them.
inline constexpr const char* kFile = "TEMPO";

// "REQUETEFACTURORG" and the login upper-cased: attribute 1 holds the selection's invoice
// keys joined by "|".
std::string SelectionKey(const std::string& user);
// "ARCHIVEBORDCAISSE" and the login upper-cased: attribute 1 lists the statements the
// generation archived, one key a value, in printing order.
std::string StatementListKey(const std::string& user);

// Value 1 of every attribute of list, joined by "|", one character, no blanks: the first
// key alone for a list of one, "" for an empty list.
std::string JoinSelection(const DynamicArray& list);
// The keys of a joined selection, in order; empty pieces (a "||" or a trailing "|") name no
// invoice and are left out.
std::vector<std::string> SplitSelection(const std::string& joined);

}  // namespace talbreno::workitems
