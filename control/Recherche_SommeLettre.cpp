#include <optional>

#include "control/Ctr_Talbreno.h"
#include "control/ResumeNext.h"
#include "control/Variables.h"
#include "words/AmountWords.h"
#include "words/Currency.h"

namespace talbreno {

// Leaves the words of Montant in W_SommeLettre and pads Montant's integer part to seven
// digits. Nothing fails out of here: a changeover day that is not known gives euros, and an
// amount that is not digits with two cents leaves the words empty and Montant as it was.
void Ctr_Talbreno::Recherche_SommeLettre(std::string& Montant) {
  std::optional<double> changeoverDay;
  std::optional<double> periodDay;
  // A day that is not known gives euros; a day that could not be read (a storage failure) is
  // the run's failure, noted for its host, and the words are still written in euros.
  if (changeoverWhileArchiving_) {
    changeoverDay = *changeoverWhileArchiving_;
  } else {
    ResumeNext([&] { changeoverDay = words::ChangeoverDay(Variables::TheDatabase.get()); });
  }
  TryStep([&] { periodDay = words::PeriodFirstDay(TheUtility(), W_Periode); });
  const words::Currency currency = words::ChooseCurrency(changeoverDay, periodDay);

  Variables::W_SommeLettre.clear();
  ResumeNext([&] {
    Variables::W_SommeLettre = words::AmountInWords(Montant, currency);
    words::PadIntegerPart(Montant);
  });
}

}  // namespace talbreno
