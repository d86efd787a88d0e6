#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Int16.h"
#include "base/ObjectRef.h"
#include "control/Controls.h"
#include "control/Platform.h"
#include "data/Database.h"

namespace talbreno {

struct StatementKeyFilter;

// The statement-printing control. The host hands it its database objects, sets the public
// members and calls Impression; the other methods are the steps of a run, public because the
// host may call them too. Each method is a file of its name in control/; the methods stand
// on the folders below (layout/, words/, data/, base/), which know nothing of the control.
//
// The methods are virtual as the control's dispatch interface is: a host or a test may stand
// in for one step of a run.
class Ctr_Talbreno {
 public:
  // The label on the control's face.
  static constexpr const char* kCaption = "Edition des bordereaux aux caisses";

  // platform must outlive the control.
  explicit Ctr_Talbreno(Platform& platform);
  virtual ~Ctr_Talbreno() = default;

  // Public members, in their declared order.
  std::string W_Periode;  // "yyyymm"
  std::string W_Entite;
  std::string W_Act;
  bool W_Reprise = false;
  bool W_SauveReprise = false;
  bool W_TotalFin = false;
  Int16 W_Rang;

  // Write-only object properties: the control keeps a reference until the end of the run.
  void TheClient(std::shared_ptr<Client> client);
  void TheDatabase(std::shared_ptr<Database> database);
  const ControlCollection& Controls() const { return controls_; }

  virtual void Impression(DynamicArray& W_Requete);
  virtual void Traitement_OrgPriseChg(DynamicArray& W_Requete);
  virtual void Traitement_FacturOrg(DynamicArray& W_RequeteFacturOrg);
  virtual void Requete_ArchiveBordCaisse(DynamicArray& W_Req, Int16& W_Ind);
  virtual void Imprime_Entete_Bordereau_Fact();
  virtual void Entete_Tableau_Bordereau_Fact();
  virtual void Imprime_Detail_Bordereau_Fact();
  virtual void Fin_Tableau_Bordereau();
  virtual void Fin_Page_Bordereau();
  virtual void Fin_Page();
  virtual void Recherche_SommeLettre(std::string& Montant);
  virtual void PickExe(DynamicArray& W_RequeteFacturOrg);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

 protected:
  // Whether a first printing runs the archive generation on a second thread and prints each
  // statement as the generation hands it over. The plain control does not: a host calling
  // its steps one by one gets them on its own thread.
  virtual bool PrintsWhileArchiving() const { return false; }
  // The generation that ran beside the printing has ended, whichever way.
  virtual void ArchivingEnded() {}

 private:
  friend struct Ctr_TalbrenoTestAccess;

  // The utility object, created on first use and kept for the process.
  Utility& TheUtility();
  // Orientation, then the five layout routines over R_ArchiveBordCaisse.
  void PrintStatement();
  // The archive generation (PickExe) on a second thread, each statement it hands over printed
  // here meanwhile; their keys go to printedEarly. The generation's failure number.
  std::uint32_t ArchiveWhilePrinting(DynamicArray& W_RequeteFacturOrg,
                                     std::vector<std::string>& printedEarly);
  // The statements a first printing archived, from the user's work list, after those printed
  // while they were archived.
  void PrintWorkList(const std::vector<std::string>& printedEarly);
  // A reprint's statements, fund by fund.
  void PrintFundByFund(DynamicArray& funds);
  std::vector<std::string> LastRunKeys(const std::string& fund) const;
  bool PrintArchived(const std::string& key, const StatementKeyFilter* belongs,
                     bool& firstStatement);
  void PrintRead(const std::string& key, bool& firstStatement);
  // Whether the user asked the run to stop; noted in the run state when they did.
  bool Stopping();
  // Delivers the document, or drops it when it is incomplete.
  void EndDocument();
  // A new page under the page header, and the table header too when asked. The headers move
  // the row cursor through the heading block; W_Rang is put back afterwards, so the row that
  // waits to be printed is still the current one. A failing header ends the caller as it is.
  void ContinueOnNewPage(bool withTableHeader);
  // Which archived statements a reprint for these funds may print.
  StatementKeyFilter RunStatements(const DynamicArray& funds) const;
  // Whether a ChoosePrinter reply names a printer of the collection.
  bool NamesPrinter(const std::string& reply, std::int16_t& index) const;

  Platform& platform_;
  ControlCollection controls_;
  // The day euros replaced francs, read once before statements are printed on one thread
  // while the generation writes on another: the store is then the generation's alone.
  std::optional<std::optional<double>> changeoverWhileArchiving_;
  bool enabled_ = true;

  Int16 W_MaxLignes;
  ObjectRef<DynamicArray> W_ListeArchive{"W_ListeArchive"};
  std::string W_Caisse1;
  std::string W_Caisse2;
  std::string W_Caisse3;
  std::string W_Caisse4;
};

}  // namespace talbreno
