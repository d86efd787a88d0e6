/*
 * Gives each RefusalReason a fixed English phrase and builds Refusal::Text from that phrase and
 * the refusal's particulars. Refused calls Text when it is constructed to fill what().
 */
#include "run/Refusal.h"

namespace talbreno::run {
namespace {

const char* ReasonName(RefusalReason reason) {
  switch (reason) {
    case RefusalReason::kPeriodNotAMonth:
      return "the period is not a month written yyyymm";
    case RefusalReason::kPeriodYear:
      return "the period's year is out of range";
    case RefusalReason::kCodeEmpty:
      return "a code is empty";
    case RefusalReason::kCodeBlank:
      return "a code holds a blank";
    case RefusalReason::kCodeQuote:
      return "a code holds a double quote";
    case RefusalReason::kCodeMark:
      return "a code holds a multi-value mark";
    case RefusalReason::kNoFund:
      return "no fund given";
    case RefusalReason::kTooManyFunds:
      return "more than four funds";
    case RefusalReason::kUnknownFund:
      return "a fund is not a paying fund of the database";
    case RefusalReason::kOtherEntity:
      return "the entity is not the database's";
    case RefusalReason::kChangeoverUnreadable:
      return "the changeover day to the euro is not a day number";
    case RefusalReason::kNotAStore:
      return "the database cannot be locked for a run";
    case RefusalReason::kTextTooLong:
      return "a text of the statements is longer than its place on the page";
  }
  // Reached only for a value outside the listed enumerators, such as one cast from an integer.
  return "refused";
}

}  // namespace

std::string Refusal::Text() const {
  std::string text = std::string("refused: ") + ReasonName(reason);
  // For example, kTooManyFunds with values {"5"} gives "refused: more than four funds (5)", and
  // two values are joined as "(a, b)". With no values, no parentheses are added.
  for (std::size_t k = 0; k < values.size(); ++k) text += (k == 0 ? " (" : ", ") + values[k];
  return values.empty() ? text : text + ")";
}

}  // namespace talbreno::run
