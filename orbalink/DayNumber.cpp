/*
 * Turns a date written dd/mm/yyyy into its count of days after 31 December 1967, returned as
 * decimal text: 01/01/1968 gives "1", and earlier dates give negatives. A bad shape or a day that
 * does not exist throws kErrInvalidArgument naming the date.
 */
#include <chrono>

#include "data/DbError.h"
#include "orbalink/Orbalink.h"

namespace orbalink {
namespace {

bool Digits(const std::string& text, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

[[noreturn]] void BadDate(const std::string& date, const std::string& why) {
  throw talbreno::DbError(talbreno::kErrInvalidArgument, "date \"" + date + "\" " + why);
}

}  // namespace

std::string DateToDayNumber(const std::string& date) {
  using namespace std::chrono;
  // The length test comes first and short-circuits, so Digits never reads past the end.
  const bool shaped = date.size() == 10 && date[2] == '/' && date[5] == '/' && Digits(date, 0, 2) &&
                      Digits(date, 3, 2) && Digits(date, 6, 4);
  if (!shaped) BadDate(date, "is not written dd/mm/yyyy");
  const year_month_day day{year{std::stoi(date.substr(6, 4))},
                           month{static_cast<unsigned>(std::stoi(date.substr(3, 2)))},
                           std::chrono::day{static_cast<unsigned>(std::stoi(date.substr(0, 2)))}};
  // 31/02/2021 passes the shape test but fails here.
  if (!day.ok()) BadDate(date, "does not exist");
  constexpr sys_days kDayZero = 1967y / December / 31;
  return std::to_string((sys_days{day} - kDayZero).count());
}

}  // namespace orbalink
