#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/Int16.h"
#include "base/ObjectRef.h"
#include "data/Database.h"
#include "layout/RuleGaps.h"

namespace talbreno {

// The run state that every routine of a print run shares, in one object: the host's database
// objects, the files and records of the run, its counters and texts, whether a run is in
// progress and the failures it skipped. Objects start as nothing, numbers as 0, texts as
// empty.
struct RunState {
  ObjectRef<Client> TheClient{"TheClient"};
  ObjectRef<Database> TheDatabase{"TheDatabase"};
  ObjectRef<Utility> TheUtility{"TheUtility"};

  ObjectRef<File> F_Accord{"F_Accord"};
  ObjectRef<File> F_Activites{"F_Activites"};
  ObjectRef<File> F_ArchiveBordCaisse{"F_ArchiveBordCaisse"};
  ObjectRef<File> F_Association{"F_Association"};
  ObjectRef<File> F_CivilAide{"F_CivilAide"};
  ObjectRef<File> F_FacturOrg{"F_FacturOrg"};
  ObjectRef<File> F_NumeroFact{"F_NumeroFact"};
  ObjectRef<File> F_OrgPriseCharge{"F_OrgPriseCharge"};
  ObjectRef<File> F_Secteur{"F_Secteur"};
  ObjectRef<File> F_Tables{"F_Tables"};
  ObjectRef<File> F_Tempo{"F_Tempo"};

  ObjectRef<Record> R_ArchiveBordCaisse{"R_ArchiveBordCaisse"};
  ObjectRef<Record> R_OrgPriseCharge{"R_OrgPriseCharge"};
  ObjectRef<Record> R_Tempo{"R_Tempo"};

  Int16 W_NumPage;
  Int16 W_NbLignes;
  Int16 W_Cm;
  ObjectRef<DynamicArray> W_Colonnes{"W_Colonnes"};
  float W_HautTableau = 0;
  std::string W_SommeLettre;
  // The stretches of the body's column rules that a total row's figure, wider than its column,
  // is printed across on the current page: the table end leaves them out of the rules.
  std::vector<layout::RuleGap> W_RuleGaps;

  // A host's run is in progress: the state above is in use, and a call that came in from the
  // run's event processing (or from another control of the process) would overwrite it.
  bool RunInProgress = false;

  // The document being printed: the archived statements printed into it whole, in order, and
  // whether one that belongs in it is missing or only partly printed (a record that could not
  // be read, a failing layout step, a stop the user asked for). An incomplete document is
  // dropped, never delivered: its statements would otherwise look printed when some are not.
  std::vector<std::string> StatementsPrinted;
  bool DocumentIncomplete = false;
  // The run stopped because the user asked it to.
  bool RunStopped = false;

  // The failures skipped since the run began (Impression clears them); the first few are kept
  // whole, the rest only counted, so a run that fails on every statement stays small.
  std::vector<SkippedFailure> SkippedFailures;
  std::size_t SkippedFailureCount = 0;
  static constexpr std::size_t kSkippedFailuresKept = 20;
};

// The process's run state. It is per process, as the host platform's module globals are: two
// controls in one process share it, so their runs must not overlap. The routines name its
// members as they stand, Variables::W_NumPage for Variables::State.W_NumPage.
namespace Variables {

inline RunState State;

inline ObjectRef<Client>& TheClient = State.TheClient;
inline ObjectRef<Database>& TheDatabase = State.TheDatabase;
inline ObjectRef<Utility>& TheUtility = State.TheUtility;

inline ObjectRef<File>& F_Accord = State.F_Accord;
inline ObjectRef<File>& F_Activites = State.F_Activites;
inline ObjectRef<File>& F_ArchiveBordCaisse = State.F_ArchiveBordCaisse;
inline ObjectRef<File>& F_Association = State.F_Association;
inline ObjectRef<File>& F_CivilAide = State.F_CivilAide;
inline ObjectRef<File>& F_FacturOrg = State.F_FacturOrg;
inline ObjectRef<File>& F_NumeroFact = State.F_NumeroFact;
inline ObjectRef<File>& F_OrgPriseCharge = State.F_OrgPriseCharge;
inline ObjectRef<File>& F_Secteur = State.F_Secteur;
inline ObjectRef<File>& F_Tables = State.F_Tables;
inline ObjectRef<File>& F_Tempo = State.F_Tempo;

inline ObjectRef<Record>& R_ArchiveBordCaisse = State.R_ArchiveBordCaisse;
inline ObjectRef<Record>& R_OrgPriseCharge = State.R_OrgPriseCharge;
inline ObjectRef<Record>& R_Tempo = State.R_Tempo;

inline Int16& W_NumPage = State.W_NumPage;
inline Int16& W_NbLignes = State.W_NbLignes;
inline Int16& W_Cm = State.W_Cm;
inline ObjectRef<DynamicArray>& W_Colonnes = State.W_Colonnes;
inline float& W_HautTableau = State.W_HautTableau;
inline std::string& W_SommeLettre = State.W_SommeLettre;
inline std::vector<layout::RuleGap>& W_RuleGaps = State.W_RuleGaps;

inline bool& RunInProgress = State.RunInProgress;
inline std::vector<std::string>& StatementsPrinted = State.StatementsPrinted;
inline bool& DocumentIncomplete = State.DocumentIncomplete;
inline bool& RunStopped = State.RunStopped;
inline std::vector<SkippedFailure>& SkippedFailures = State.SkippedFailures;
inline std::size_t& SkippedFailureCount = State.SkippedFailureCount;
inline constexpr std::size_t kSkippedFailuresKept = RunState::kSkippedFailuresKept;
void ClearSkippedFailures();
// A document begins: no statement printed in it yet, nothing missing, no stop.
void StartDocument();

// Back to the state of a process that has just started; for tests and for hosts that
// start a fresh session. A run in progress stays marked: only its host ends it.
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

}  // namespace Variables
}  // namespace talbreno
