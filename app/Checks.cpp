#include "app/Checks.h"

#include <algorithm>
#include <chrono>

#include "app/ExitCode.h"

namespace talbreno::app {
namespace {

bool IsMark(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0xFC && byte <= 0xFE;
}

// No allowance was paid before the database's first day numbers.
constexpr int kFirstYear = 1960;

int CurrentYear() {
  const auto today = std::chrono::year_month_day(
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  return static_cast<int>(today.year());
}

}  // namespace

void CheckPeriod(const std::string& period) {
  const bool digits = period.size() == 6 && std::all_of(period.begin(), period.end(), [](char c) {
                        return c >= '0' && c <= '9';
                      });
  const int month = digits ? std::stoi(period.substr(4, 2)) : 0;
  if (month < 1 || month > 12) {
    throw BadInput("period \"" + period + "\" is not YYYYMM (six digits, the month 01 to 12)");
  }
  // A year typed wrong ("200026", "190206") would select every invoice up to it, or none.
  const int year = std::stoi(period.substr(0, 4));
  const int nextYear = CurrentYear() + 1;
  if (year < kFirstYear || year > nextYear) {
    throw BadInput("period \"" + period + "\": the year " + std::to_string(year) +
                   " is not between " + std::to_string(kFirstYear) + " and " +
                   std::to_string(nextYear));
  }
}

void CheckCode(const std::string& what, const std::string& code) {
  const auto bad = [&](const std::string& why) {
    throw BadInput(what + " \"" + code + "\" " + why);
  };
  if (code.empty()) throw BadInput(what + " is empty");
  if (code.find(' ') != std::string::npos) bad("holds a blank");
  if (code.find('"') != std::string::npos) bad("holds a double quote");
  if (std::any_of(code.begin(), code.end(), IsMark)) bad("holds a multi-value mark byte");
}

void CheckFunds(const std::vector<std::string>& funds) {
  if (funds.empty()) throw BadInput("no fund given: name one to four with --fund CODE");
  if (funds.size() > 4) {
    throw BadInput("at most four funds in a run, " + std::to_string(funds.size()) + " given");
  }
  for (const std::string& fund : funds) CheckCode("fund code", fund);
}

void CheckExistingDatabase(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    throw BadInput("database " + path.string() +
                   " does not exist (make one with `talbreno db create`)");
  }
  if (!std::filesystem::is_regular_file(path, error)) {
    throw BadInput("database " + path.string() + " is not a file");
  }
}

}  // namespace talbreno::app
