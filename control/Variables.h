#pragma once

#include <memory>
#include <string>

#include "control/Int16.h"
#include "data/Database.h"

// The run state that every routine of a print run shares. It is per process, as the host
// platform's module globals are: two controls in one process share it, so their runs must
// not overlap. Objects start as nothing, numbers as 0, texts as empty.
namespace talbreno::Variables {

inline std::shared_ptr<Client> TheClient;
inline std::shared_ptr<Database> TheDatabase;
inline std::shared_ptr<Utility> TheUtility;

inline std::shared_ptr<File> F_Accord;
inline std::shared_ptr<File> F_Activites;
inline std::shared_ptr<File> F_ArchiveBordCaisse;
inline std::shared_ptr<File> F_Association;
inline std::shared_ptr<File> F_CivilAide;
inline std::shared_ptr<File> F_FacturOrg;
inline std::shared_ptr<File> F_NumeroFact;
inline std::shared_ptr<File> F_OrgPriseCharge;
inline std::shared_ptr<File> F_Secteur;
inline std::shared_ptr<File> F_Tables;
inline std::shared_ptr<File> F_Tempo;

inline std::shared_ptr<Record> R_ArchiveBordCaisse;
inline std::shared_ptr<Record> R_OrgPriseCharge;
inline std::shared_ptr<Record> R_Tempo;

inline Int16 W_NumPage;
inline Int16 W_NbLignes;
inline Int16 W_Cm;
inline std::shared_ptr<DynamicArray> W_Colonnes;
inline float W_HautTableau = 0;
inline std::string W_SommeLettre;

// Back to the state of a process that has just started; for tests and for hosts that
// start a fresh session.
void Reset();

}  // namespace talbreno::Variables
