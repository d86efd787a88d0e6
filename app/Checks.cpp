/*
 * Turns the run library's refusals into translated sentences, names the kinds of file that are not
 * regular files, and checks that a local database file exists before a command opens it. Worded
 * picks a wording by the refusal's reason and fills its placeholders from the refusal's values, in
 * order. A reason with no wording here falls back to the refusal's own Text().
 */
#include "app/Checks.h"

#include "app/ExitCode.h"
#include "app/Translation.h"
#include "orbalink/Orbalink.h"

namespace talbreno::app {
namespace {

// The translated word for the code a refusal concerns. kNone, and any value outside the listed
// enumerators, gives an empty string.
std::string CodeName(run::Code code) {
  switch (code) {
    case run::Code::kEntity:
      return Tr("entity");
    case run::Code::kActivity:
      return Tr("activity");
    case run::Code::kFund:
      return Tr("fund code");
    case run::Code::kNone:
      break;
  }
  return "";
}

// A value of the refusal's, "" when it has fewer.
std::string ValueOf(const run::Refusal& refusal, std::size_t index) {
  return index < refusal.values.size() ? refusal.values[index] : std::string();
}

}  // namespace

// Placeholders count from {1}, so at(0) fills {1} and at(1) fills {2}. For example, kPeriodYear
// with the values "189912", "1899", "1900" and "2099" reads: period "189912": the year 1899 is not
// between 1900 and 2099.
std::string Worded(const run::Refusal& refusal) {
  using run::RefusalReason;
  const std::string what = CodeName(refusal.code);
  // Each value is read through ValueOf, so a refusal carrying fewer values than its wording has
  // placeholders leaves those places empty instead of reading past the end.
  const auto at = [&](std::size_t index) { return ValueOf(refusal, index); };
  switch (refusal.reason) {
    case RefusalReason::kPeriodNotAMonth:
      return Tr("period \"{1}\" is not YYYYMM (six digits, the month 01 to 12)", {at(0)});
    case RefusalReason::kPeriodYear:
      return Tr("period \"{1}\": the year {2} is not between {3} and {4}",
                {at(0), at(1), at(2), at(3)});
    case RefusalReason::kCodeEmpty:
      return Tr("{1} is empty", {what});
    case RefusalReason::kCodeBlank:
      return Tr("{1} \"{2}\" holds a blank", {what, at(0)});
    case RefusalReason::kCodeQuote:
      return Tr("{1} \"{2}\" holds a double quote", {what, at(0)});
    case RefusalReason::kCodeMark:
      return Tr("{1} \"{2}\" holds a multi-value mark byte", {what, at(0)});
    case RefusalReason::kNoFund:
      return Tr("no fund given: name one to four with --fund CODE");
    case RefusalReason::kTooManyFunds:
      return Tr("at most four funds in a run, {1} given", {at(0)});
    case RefusalReason::kUnknownFund:
      // An empty second value means ORGPRISECHARGE lists no paying fund, so the wording says
      // "none" rather than showing an empty {2}.
      return at(1).empty() ? Tr("fund code \"{1}\" is not a paying fund of this database "
                                "(ORGPRISECHARGE holds none)",
                                {at(0)})
                           : Tr("fund code \"{1}\" is not a paying fund of this database "
                                "(ORGPRISECHARGE holds {2})",
                                {at(0), at(1)});
    case RefusalReason::kOtherEntity:
      return Tr(
          "entity \"{1}\" is not this database's: the département's texts (TABLES "
          "{2}) are entity {3}'s",
          {at(0), at(1), at(2)});
    case RefusalReason::kChangeoverUnreadable:
      return Tr(
          "the day of the change to the euro (CONSTANTESPAIE item 1, attribute 9) is "
          "\"{1}\", not a day number: the run cannot tell francs from euros (12420 is 1 "
          "January 2002)",
          {at(0)});
    case RefusalReason::kTextTooLong:
      // The placeholder numbers follow the order of the values, not the order of the sentence:
      // at(0), the text, is named last as {1}.
      return Tr(
          "{2} {3}, attribute {4}, value {5}: the text \"{1}\" is {6} characters, more "
          "than the {7} its place on the statements has room for; shorten it",
          {at(0), at(1), at(2), at(3), at(4), at(5), at(6)});
    case RefusalReason::kNotAStore:
      break;
  }
  // Reached for kNotAStore and for any reason outside the enumerators: the refusal's own Text() is
  // returned as it is.
  return refusal.Text();
}

// Block and character devices both read as "a device". A regular file, a missing file and any
// other type fall to the default wording.
std::string KindName(std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::symlink:
      return Tr("a symbolic link");
    case std::filesystem::file_type::directory:
      return Tr("a folder");
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
      return Tr("a device");
    case std::filesystem::file_type::fifo:
      return Tr("a pipe (FIFO)");
    case std::filesystem::file_type::socket:
      return Tr("a socket");
    default:
      return Tr("not a regular file");
  }
}

void CheckExistingDatabase(const std::filesystem::path& path) {
  // A server's database is checked by the server when it is reached.
  if (orbalink::IsServerAddress(path.string())) return;
  // The error_code overloads do not throw. A path that cannot be examined therefore reads as
  // absent, or as not a regular file, and is refused with those messages. is_regular_file follows
  // links, so a link to a regular file passes.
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
