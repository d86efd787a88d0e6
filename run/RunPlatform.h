#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "control/Platform.h"
#include "layout/PrintSurfaceWrapper.h"
#include "orbalink/Orbalink.h"
#include "run/Host.h"
#include "run/Outcome.h"
#include "run/Request.h"

namespace talbreno::run {

// The platform a run's control stands on: the host's, watched. It keeps the printer the run
// made current, notes every failure of the printer and the delivery of its document in the
// run's outcome, counts the message boxes, draws a preview where the host says, and holds
// message boxes back while a preview's transaction is open, so that no modal window keeps
// the database locked while it waits for the user. A preview's pages are marked provisional;
// every archival document a run delivers is recorded in the store first, with its seal.
class RunPlatform : public PlatformWrapper {
 public:
  // What every page of a preview carries, so that it is never taken for a statement sent.
  static constexpr const char* kProvisionalMark = "PROVISOIRE - non facturé";

  // inner and host must outlive the platform.
  RunPlatform(Platform& inner, Host& host);

  // A run begins: its outcome is noted in outcome (which must outlive the run), the printer
  // of the last run is forgotten, and a preview draws where the host says.
  // request (which must outlive the run) and the département's name describe its document.
  // The documents it delivers are recorded in archive (which must outlive the run); a
  // preview, which delivers nothing that counts, records none.
  void StartRun(Outcome& outcome, bool previewing, const Request& request, std::string departement,
                orbalink::Store& archive);
  // The run is over: nothing more is noted.
  void EndRun();

  std::optional<std::int16_t> ChosenPrinter() const { return chosen_; }

  // Message boxes wait from HoldMessages until ShowHeldMessages, which shows them in order.
  void HoldMessages() { holding_ = true; }
  void ShowHeldMessages();

  void SetCurrentPrinter(std::int16_t index) override;
  PrintSurface& Printer() override;
  void MsgBox(const std::string& text, const std::string& title) override;
  bool StopRequested() override;

 private:
  // The current printer (or the preview's surface), each failure noted before it travels on.
  class WatchedSurface : public PrintSurfaceWrapper {
   public:
    explicit WatchedSurface(RunPlatform& platform, PrintSurface& inner)
        : PrintSurfaceWrapper(inner), platform_(platform) {}
    void Watch(PrintSurface& inner) { Wrap(inner); }
    void EndDoc() override;

   protected:
    void Failed(const std::exception& failure) const override;

   private:
    RunPlatform& platform_;
  };

  struct Message {
    std::string text;
    std::string title;
  };

  Host& host_;
  Outcome* outcome_ = nullptr;
  bool previewing_ = false;
  const Request* request_ = nullptr;
  std::string departement_;
  orbalink::Store* archive_ = nullptr;
  std::optional<std::int16_t> chosen_;
  PrintSurface* preview_ = nullptr;
  bool holding_ = false;
  std::vector<Message> held_;
  std::optional<WatchedSurface> surface_;  // made at the first call of Printer
  // The surface last told that its pages are provisional, until it is told they are not.
  PrintSurface* marked_ = nullptr;
};

}  // namespace talbreno::run
