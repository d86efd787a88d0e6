#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/Int16.h"
#include "base/ObjectRef.h"
#include "data/Database.h"

// The run state that every routine of a print run shares. It is per process, as the host
// platform's module globals are: two controls in one process share it, so their runs must
// not overlap. Objects start as nothing, numbers as 0, texts as empty.
namespace talbreno::Variables {

inline ObjectRef<Client> TheClient{"TheClient"};
inline ObjectRef<Database> TheDatabase{"TheDatabase"};
inline ObjectRef<Utility> TheUtility{"TheUtility"};

inline ObjectRef<File> F_Accord{"F_Accord"};
inline ObjectRef<File> F_Activites{"F_Activites"};
inline ObjectRef<File> F_ArchiveBordCaisse{"F_ArchiveBordCaisse"};
inline ObjectRef<File> F_Association{"F_Association"};
inline ObjectRef<File> F_CivilAide{"F_CivilAide"};
inline ObjectRef<File> F_FacturOrg{"F_FacturOrg"};
inline ObjectRef<File> F_NumeroFact{"F_NumeroFact"};
inline ObjectRef<File> F_OrgPriseCharge{"F_OrgPriseCharge"};
inline ObjectRef<File> F_Secteur{"F_Secteur"};
inline ObjectRef<File> F_Tables{"F_Tables"};
inline ObjectRef<File> F_Tempo{"F_Tempo"};

inline ObjectRef<Record> R_ArchiveBordCaisse{"R_ArchiveBordCaisse"};
inline ObjectRef<Record> R_OrgPriseCharge{"R_OrgPriseCharge"};
inline ObjectRef<Record> R_Tempo{"R_Tempo"};

inline Int16 W_NumPage;
inline Int16 W_NbLignes;
inline Int16 W_Cm;
inline ObjectRef<DynamicArray> W_Colonnes{"W_Colonnes"};
inline float W_HautTableau = 0;
inline std::string W_SommeLettre;

// The failures skipped since the run began (Impression clears them); the first few are kept
// whole, the rest only counted, so a run that fails on every statement stays small.
inline std::vector<SkippedFailure> SkippedFailures;
inline std::size_t SkippedFailureCount = 0;
inline constexpr std::size_t kSkippedFailuresKept = 20;
void ClearSkippedFailures();

// Back to the state of a process that has just started; for tests and for hosts that
// start a fresh session.
void Reset();

// One session of the control, for a host that runs one command: the run state starts fresh
// and is reset again when the session goes, however it ends.
class Session {
 public:
  Session() { Reset(); }
  ~Session() { Reset(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

}  // namespace talbreno::Variables
