#pragma once

#include <exception>
#include <string>
#include <vector>

namespace talbreno::run {

// Why a run was refused before it billed anything. Each host words a refusal in its own
// language from the reason and its particulars; nothing here is shown as it stands.
enum class RefusalReason {
  kPeriodNotAMonth,       // period
  kPeriodYear,            // period, its year, the first year, the last year allowed
  kCodeEmpty,             // (code)
  kCodeBlank,             // (code), the code
  kCodeQuote,             // (code), the code
  kCodeMark,              // (code), the code
  kNoFund,                //
  kTooManyFunds,          // how many were given
  kUnknownFund,           // the fund; the funds the database holds, ", " between them, "" for none
  kOtherEntity,           // the entity; the TABLES item naming it; the database's entity
  kChangeoverUnreadable,  // the changeover day's value (CONSTANTESPAIE 1, attribute 9)
  kNotAStore,             // the database handed in is none the run can lock and undo
  // A text the statements print (the département's, a fund's or an activity's) is longer
  // than its place leaves it: the text; its file, item key, attribute and value; its length;
  // its room.
  kTextTooLong,
};

// Which code a code refusal is about.
enum class Code { kNone, kEntity, kActivity, kFund };

struct Refusal {
  RefusalReason reason;
  Code code = Code::kNone;
  std::vector<std::string> values;  // the particulars, in the order the reason lists them

  // The refusal in plain English, for logs and tests; hosts word their own.
  std::string Text() const;
};

// Thrown by the checks; the run returns it as its outcome.
class Refused : public std::exception {
 public:
  explicit Refused(Refusal refusal) : refusal_(std::move(refusal)), text_(refusal_.Text()) {}
  const Refusal& refusal() const { return refusal_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  Refusal refusal_;
  std::string text_;
};

}  // namespace talbreno::run
