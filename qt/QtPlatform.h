#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/Platform.h"
#include "platform/PrinterCollection.h"
#include "platform/Spooler.h"

class QWidget;

namespace talbreno::qt {

// The platform of a control placed on a Qt form: the printer collection's printers, the
// application's override cursor for the mouse pointer, the widget's enabled state, Qt's event
// loop and message box, and a utility whose printer choice is a dialog.
class QtPlatform : public Platform {
 public:
  // control is the widget the control shows as; it must outlive the platform.
  QtPlatform(QWidget& control, std::unique_ptr<platform::Spooler> spooler,
             platform::PrinterSettings settings);
  // Gives back the cursor if a run left it overridden, and withdraws its utility from the
  // run state so that no later run reaches a widget that is gone.
  ~QtPlatform() override;

  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

  std::vector<std::string> Printers() const override;
  void SetCurrentPrinter(std::int16_t index) override;
  PrintSurface& Printer() override;

  // 0 gives the cursor back to the host; any other pointer overrides the application's
  // cursor until then. Setting a pointer twice is harmless: the cursor is overridden once.
  void SetMousePointer(std::int16_t pointer) override;
  void SetControlEnabled(bool enabled) override;
  void DoEvents() override;
  void MsgBox(const std::string& text, const std::string& title) override;

  std::string UserName() override;
  std::shared_ptr<Utility> CreateUtility() override;

  std::size_t CurrentPrinterIndex() const { return printers_->CurrentIndex(); }
  // The file printer index writes, or nothing for a spooler queue.
  // The files the "PDF" and "MATRIC" printers write from the next run on.
  void SetFiles(std::filesystem::path pdfFile, std::filesystem::path textFile) {
    printers_->SetFiles(std::move(pdfFile), std::move(textFile));
  }
  std::optional<std::filesystem::path> FileOf(std::size_t index) const {
    return printers_->FileOf(index);
  }

 private:
  void RestoreCursor();

  QWidget& control_;
  std::unique_ptr<platform::Spooler> spooler_;
  // Shared with the utility, which holds it weakly: a printer choice offered after the
  // widget is gone fails instead of reading a freed collection.
  std::shared_ptr<platform::PrinterCollection> printers_;
  std::weak_ptr<Utility> utility_;
  bool cursorOverridden_ = false;
};

}  // namespace talbreno::qt
