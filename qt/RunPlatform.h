#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/Platform.h"

namespace talbreno::qt {

class PreviewDocument;

// The platform the widget's control runs on: the Qt platform, plus what the widget must know
// of a run and change for a preview. It keeps the printer the run made current, so that the
// widget can say where the statements went and print a previewed run on the printer it was
// previewed for. During a preview the printer made current draws into the preview's document,
// and message boxes can be held back until the preview's transaction is undone, so that no
// modal window keeps the database locked while it waits for the user.
class RunPlatform : public PlatformWrapper {
 public:
  explicit RunPlatform(Platform& inner) : PlatformWrapper(inner) {}

  // Forgets the printer of the last run.
  void StartRun() { chosen_.reset(); }
  // The printer the run made current, when it made one.
  std::optional<std::int16_t> ChosenPrinter() const { return chosen_; }

  // While document is set, a printer made current draws into it instead of printing;
  // nullptr gives the printers back. document must outlive its use here.
  void PreviewInto(PreviewDocument* document) { preview_ = document; }

  // Message boxes wait from HoldMessages until ShowHeldMessages, which shows them in order.
  void HoldMessages() { holding_ = true; }
  void ShowHeldMessages();

  void SetCurrentPrinter(std::int16_t index) override;
  PrintSurface& Printer() override;
  void MsgBox(const std::string& text, const std::string& title) override;

 private:
  struct Message {
    std::string text;
    std::string title;
  };

  std::optional<std::int16_t> chosen_;
  PreviewDocument* preview_ = nullptr;
  bool holding_ = false;
  std::vector<Message> held_;
};

}  // namespace talbreno::qt
