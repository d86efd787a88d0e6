#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Database.h"
#include "layout/PrintSurface.h"

namespace talbreno {

// What the control asks of the platform it runs on: printers, the host's user interface,
// the logged-on user. The command line and the Qt widget each provide one; tests script one.
class Platform {
 public:
  static constexpr std::int16_t kWaitCursor = 11;
  static constexpr std::int16_t kDefaultCursor = 0;

  virtual ~Platform() = default;

  // Device names of the printer collection; a printer's index is its position, from 0.
  virtual std::vector<std::string> Printers() const = 0;
  // Makes printer index current; fails for an index outside the collection.
  virtual void SetCurrentPrinter(std::int16_t index) = 0;
  // The current printer's surface.
  virtual PrintSurface& Printer() = 0;

  virtual void SetMousePointer(std::int16_t pointer) = 0;
  // Shows the control enabled or disabled on the host's form.
  virtual void SetControlEnabled(bool enabled) = 0;
  // Lets the host process its pending events (repaints) once.
  virtual void DoEvents() = 0;
  // A modal message box with an information icon and one OK button.
  virtual void MsgBox(const std::string& text, const std::string& title) = 0;

  // The operating system's name of the logged-on user, whole.
  virtual std::string UserName() = 0;
  // The outside utility object (printer choice, day numbers); called once, on first use.
  virtual std::shared_ptr<Utility> CreateUtility() = 0;

  // Whether the user asked the run to stop (an interrupt, a Cancel button). The run asks
  // before it bills and between statements, and stops there, dropping its document.
  virtual bool StopRequested() { return false; }
};

// Forwards every call, so that a test fake overrides only the one it needs.
class PlatformWrapper : public Platform {
 public:
  explicit PlatformWrapper(Platform& inner) : inner_(inner) {}

  std::vector<std::string> Printers() const override { return inner_.Printers(); }
  void SetCurrentPrinter(std::int16_t index) override { inner_.SetCurrentPrinter(index); }
  PrintSurface& Printer() override { return inner_.Printer(); }
  void SetMousePointer(std::int16_t pointer) override { inner_.SetMousePointer(pointer); }
  void SetControlEnabled(bool enabled) override { inner_.SetControlEnabled(enabled); }
  void DoEvents() override { inner_.DoEvents(); }
  void MsgBox(const std::string& text, const std::string& title) override {
    inner_.MsgBox(text, title);
  }
  std::string UserName() override { return inner_.UserName(); }
  std::shared_ptr<Utility> CreateUtility() override { return inner_.CreateUtility(); }
  bool StopRequested() override { return inner_.StopRequested(); }

 private:
  Platform& inner_;
};

}  // namespace talbreno
