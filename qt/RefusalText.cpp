/*
 * Turns a run's refusal into a translatable sentence. CodeName words the field that a code refusal
 * is about. Worded picks a template by reason and fills it with refusal.values in order. A reason
 * that the switch does not word falls back to the refusal's own text.
 */
#include "qt/TalbrenoWidget.h"

// The run's refusals in the widget's words: the host shows ErrorDescription to a clerk, in
// French where the widget's translations are installed.
namespace talbreno::qt {
namespace {

// For kNone, or a value outside the enumerators, this gives an empty string, so the template's
// field name comes out blank.
QString CodeName(run::Code code) {
  switch (code) {
    case run::Code::kEntity:
      return TalbrenoWidget::tr("entity (W_Entite)");
    case run::Code::kActivity:
      return TalbrenoWidget::tr("activity (W_Act)");
    case run::Code::kFund:
      return TalbrenoWidget::tr("fund code");
    case run::Code::kNone:
      break;
  }
  return {};
}

}  // namespace

QString TalbrenoWidget::Worded(const run::Refusal& refusal) {
  using run::RefusalReason;
  // A missing value reads as an empty string rather than out of range. For example, kTooManyFunds
  // with no values gives "W_Requete holds ;".
  const auto at = [&](std::size_t index) {
    return index < refusal.values.size() ? QString::fromStdString(refusal.values[index])
                                         : QString();
  };
  const QString what = CodeName(refusal.code);
  switch (refusal.reason) {
    case RefusalReason::kPeriodNotAMonth:
      return tr("Impression: the period (W_Periode) \"%1\" is not YYYYMM (six digits, the month "
                "01 to 12); nothing was billed")
          .arg(at(0));
    case RefusalReason::kPeriodYear:
      // The multi-argument arg fills %1 to %4 in one pass, so a value that itself holds "%2" is
      // not substituted again.
      return tr("Impression: the period (W_Periode) \"%1\": the year %2 is not between %3 and %4; "
                "nothing was billed")
          .arg(at(0), at(1), at(2), at(3));
    case RefusalReason::kCodeEmpty:
      return tr("Impression: the %1 is empty; nothing was billed").arg(what);
    case RefusalReason::kCodeBlank:
      return tr("Impression: the %1 \"%2\" holds a blank; nothing was billed").arg(what, at(0));
    case RefusalReason::kCodeQuote:
      return tr("Impression: the %1 \"%2\" holds a double quote; nothing was billed")
          .arg(what, at(0));
    case RefusalReason::kCodeMark:
      return tr("Impression: the %1 \"%2\" holds a multi-value mark; nothing was billed")
          .arg(what, at(0));
    case RefusalReason::kNoFund:
      return tr("Impression: no fund in W_Requete (elements 1 to 4); nothing was billed");
    case RefusalReason::kTooManyFunds:
      return tr("Impression: at most four funds in a run, W_Requete holds %1; nothing was billed")
          .arg(at(0));
    case RefusalReason::kUnknownFund:
      return tr("Impression: the fund \"%1\" is not a paying fund of this database "
                "(ORGPRISECHARGE holds %2); nothing was billed")
          .arg(at(0), at(1).isEmpty() ? tr("none") : at(1));
    case RefusalReason::kOtherEntity:
      return tr("Impression: the entity (W_Entite) \"%1\" is not this database's: its "
                "département's texts (TABLES %2) are entity %3's; nothing was billed")
          .arg(at(0), at(1), at(2));
    case RefusalReason::kChangeoverUnreadable:
      return tr("Impression: the day of the change to the euro (CONSTANTESPAIE item 1, "
                "attribute 9) is \"%1\", not a day number: the run cannot tell francs from "
                "euros; nothing was billed")
          .arg(at(0));
    case RefusalReason::kTextTooLong:
      // The numbers follow the values, not their place in the sentence: %1 is the text, although
      // it is worded after %2 to %5.
      return tr("Impression: %2 %3, attribute %4, value %5: the text \"%1\" is %6 characters, "
                "more than the %7 its place on the statements has room for; nothing was billed")
          .arg(at(0), at(1), at(2), at(3), at(4), at(5), at(6));
    case RefusalReason::kNotAStore:
      return tr(
          "Impression: the database handed in (TheDatabase) is not a Talbreno store, whose "
          "lock keeps two runs of a login apart and whose transaction undoes a preview; "
          "nothing was billed");
  }
  // Reached only for a reason value outside the listed enumerators.
  return QString::fromStdString(refusal.Text());
}

}  // namespace talbreno::qt
