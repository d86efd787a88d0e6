#include "app/Checks.h"

#include <algorithm>
#include <chrono>

#include "app/ExitCode.h"
#include "app/Translation.h"
#include "orbalink/Orbalink.h"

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
    throw BadInput(Tr("period \"{1}\" is not YYYYMM (six digits, the month 01 to 12)", {period}));
  }
  // A year typed wrong ("200026", "190206") would select every invoice up to it, or none.
  const int year = std::stoi(period.substr(0, 4));
  const int nextYear = CurrentYear() + 1;
  if (year < kFirstYear || year > nextYear) {
    throw BadInput(
        Tr("period \"{1}\": the year {2} is not between {3} and {4}",
           {period, std::to_string(year), std::to_string(kFirstYear), std::to_string(nextYear)}));
  }
}

void CheckCode(const std::string& what, const std::string& code) {
  const auto bad = [&](const char* why) { throw BadInput(Tr(why, {what, code})); };
  if (code.empty()) throw BadInput(Tr("{1} is empty", {what}));
  if (code.find(' ') != std::string::npos) bad(ToTranslate("{1} \"{2}\" holds a blank"));
  if (code.find('"') != std::string::npos) bad(ToTranslate("{1} \"{2}\" holds a double quote"));
  if (std::any_of(code.begin(), code.end(), IsMark)) {
    bad(ToTranslate("{1} \"{2}\" holds a multi-value mark byte"));
  }
}

void CheckFunds(const std::vector<std::string>& funds) {
  if (funds.empty()) throw BadInput(Tr("no fund given: name one to four with --fund CODE"));
  if (funds.size() > 4) {
    throw BadInput(Tr("at most four funds in a run, {1} given", {std::to_string(funds.size())}));
  }
  for (const std::string& fund : funds) CheckCode(Tr("fund code"), fund);
}

void CheckExistingDatabase(const std::filesystem::path& path) {
  // A server's database is checked by the server when it is reached.
  if (orbalink::IsServerAddress(path.string())) return;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    throw BadInput(
        Tr("database {1} does not exist (make one with `talbreno db create`)", {path.string()}));
  }
  if (!std::filesystem::is_regular_file(path, error)) {
    throw BadInput(Tr("database {1} is not a file", {path.string()}));
  }
}

}  // namespace talbreno::app
