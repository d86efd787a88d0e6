#include "base/Text.h"
#include "control/Ctr_Talbreno.h"
#include "control/Procedure.h"
#include "control/ResumeNext.h"
#include "control/Variables.h"
#include "layout/Layout.h"

namespace talbreno {

// Only the opening of the files may fail back to the host; from the printer choice on, a
// failing step is skipped and the release at the end always happens.
void Ctr_Talbreno::Impression(DynamicArray& W_Requete) {
  // What this run skips is the host's to read afterwards; an earlier run's failures are not.
  Variables::ClearSkippedFailures();
  Variables::StartDocument();
  Procedure::OpenDatabaseFiles();

  Variables::W_Cm = layout::kTwipsPerCentimetre;
  W_SauveReprise = W_Reprise;
  std::string reply;
  ResumeNext([&] { reply = TheUtility().ChoosePrinter(""); });
  ResumeNext([&] { platform_.DoEvents(); });

  std::int16_t printer = -1;
  if (NamesPrinter(reply, printer)) {
    ResumeNext([&] { platform_.SetMousePointer(Platform::kWaitCursor); });
    ResumeNext([&] { SetEnabled(false); });
    // A printer that cannot be made current is not printed on, and nothing is billed: going
    // on would bill the invoices and print them on whatever printer was current before.
    const bool switched = ResumeNext([&] { platform_.SetCurrentPrinter(printer); }) == 0;
    Variables::W_NumPage = 0;
    if (switched) ResumeNext([&] { Traitement_OrgPriseChg(W_Requete); });
    ResumeNext([&] { platform_.DoEvents(); });
    ResumeNext([&] { platform_.SetMousePointer(Platform::kDefaultCursor); });
    ResumeNext([&] { SetEnabled(true); });
  }

  W_ListeArchive.reset();
  ResumeNext([&] { Procedure::ReleaseDatabaseObjects(); });
}

// A reply that is not a whole number, or names no printer of the collection, is taken as no
// choice: printing on a printer the user did not choose would send the statements elsewhere.
bool Ctr_Talbreno::NamesPrinter(const std::string& reply, std::int16_t& index) const {
  if (TryStep([&] { index = text::ToInt16(reply); }) != 0) return false;
  if (index == -1) return false;
  std::size_t count = 0;
  if (ResumeNext([&] { count = platform_.Printers().size(); }) != 0) return false;
  return index >= 0 && static_cast<std::size_t>(index) < count;
}

}  // namespace talbreno
