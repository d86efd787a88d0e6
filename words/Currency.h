#pragma once

#include <optional>
#include <string_view>

#include "data/Database.h"
#include "words/AmountWords.h"

// Francs or euros: amounts of periods before the changeover day are in francs. The day is
// read from the database at every call, so a corrected constant applies at once.
namespace talbreno::words {

// The changeover day: the integer part of attribute 9 of item "1" of CONSTANTESPAIE, as the
// database numbers days. Nothing when it is not known: no database, no such file or item, an
// attribute that is not a day number ("12420,5", "12420x"). Any other failure, a storage
// failure above all, is thrown: a statement's currency must never be guessed past one. The
// file and record are released before it returns. The control's amount in words and the
// server's archive generation both read the day here and choose with ChooseCurrency, so a
// statement's header and its words always agree.
std::optional<double> ChangeoverDay(Database* database);

// The day number of the first day of periode ("yyyymm"), through the utility's conversion of
// "01/mm/yyyy". Fails when the conversion fails or answers something other than a number.
double PeriodFirstDay(Utility& utility, std::string_view periode);

// Euros unless both days are known and the changeover comes after the period's first day:
// the euro is the currency of every statement printed since, so it is the safe default.
Currency ChooseCurrency(std::optional<double> changeoverDay, std::optional<double> periodDay);

}  // namespace talbreno::words
