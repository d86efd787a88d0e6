#pragma once

#include <string>

#include "tests/support/RunFixture.h"

namespace talbreno::testing {

// A control ready to write amounts in words: the run database handed in, the period
// January 2002 whose first day is day 12420, and a changeover day that makes it a euro period
// (Francs() moves the changeover one day later).
class WordsFixture : public RunFixture {
 protected:
  static constexpr const char* kPeriodFirstDay = "12420";

  WordsFixture() {
    control.TheDatabase(database);
    control.W_Periode = "200201";
    platform.dayNumbers["01/01/2002"] = kPeriodFirstDay;
    SetConstants(ConstantsWithChangeoverDay(kPeriodFirstDay));
  }

  static std::string ConstantsWithChangeoverDay(const std::string& day) {
    DynamicArray item;
    item.SetValue(1, "TAUX");
    item.SetValue(9, day);
    return item.Value();
  }
  void SetConstants(const std::string& item) {
    store->OpenFile("CONSTANTESPAIE")->Write("1", item);
  }
  void Francs() { SetConstants(ConstantsWithChangeoverDay("12421")); }

  // The words of montant; montant is left as the routine padded it.
  std::string Words(std::string& montant) {
    control.Recherche_SommeLettre(montant);
    return Variables::W_SommeLettre;
  }
  std::string Words(std::string&& montant) { return Words(montant); }
};

}  // namespace talbreno::testing
