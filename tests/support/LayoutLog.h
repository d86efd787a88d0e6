#pragma once

#include <string>
#include <vector>

#include "control/Ctr_Talbreno.h"
#include "control/Variables.h"
#include "tests/support/ScriptedPlatform.h"

namespace talbreno::testing {

// A control whose five statement layout routines only log which archive record they were
// called for ("Entete K1", "Tableau K1", ...) and print its key, so that tests of the
// statement run see the order of statements and pages without depending on the layout.
class LayoutLogControl : public Ctr_Talbreno {
 public:
  explicit LayoutLogControl(ScriptedPlatform& platform)
      : Ctr_Talbreno(platform), platform_(platform) {}

  void Imprime_Entete_Bordereau_Fact() override {
    Log("Entete");
    platform_.Printer().Print(Variables::R_ArchiveBordCaisse->Value(1), LineEnd::End);
  }
  void Entete_Tableau_Bordereau_Fact() override { Log("Tableau"); }
  void Imprime_Detail_Bordereau_Fact() override { Log("Detail"); }
  void Fin_Tableau_Bordereau() override { Log("FinTableau"); }
  void Fin_Page_Bordereau() override { Log("FinPage"); }

  // Only the page headers, one per statement: "Entete <attribute 1 of the record>".
  std::vector<std::string> Headers() const {
    std::vector<std::string> headers;
    for (const std::string& entry : log) {
      if (entry.rfind("Entete ", 0) == 0) headers.push_back(entry);
    }
    return headers;
  }

  std::vector<std::string> log;

 private:
  void Log(const char* routine) {
    log.push_back(std::string(routine) + " " + Variables::R_ArchiveBordCaisse->Value(1));
  }

  ScriptedPlatform& platform_;
};

}  // namespace talbreno::testing
