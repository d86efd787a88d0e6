// A host of the control alone: a platform of its own and no database. Asked to print, the
// control must fail saying that it has no database, and print nothing.
#include <iostream>
#include <string>

#include "control/Ctr_Talbreno.h"

namespace {

using namespace talbreno;

class NoPrinters : public Platform {
 public:
  std::vector<std::string> Printers() const override { return {}; }
  void SetCurrentPrinter(std::int16_t) override {}
  PrintSurface& Printer() override { throw std::logic_error("no printer"); }
  void SetMousePointer(std::int16_t) override {}
  void SetControlEnabled(bool) override {}
  void DoEvents() override {}
  void MsgBox(const std::string& text, const std::string& title) override {
    said += title + ": " + text + "\n";
  }
  std::string UserName() override { return "HOST"; }
  std::shared_ptr<Utility> CreateUtility() override { return nullptr; }

  std::string said;
};

}  // namespace

int main() {
  NoPrinters platform;
  Ctr_Talbreno control(platform);
  control.W_Periode = "200206";
  DynamicArray request;
  try {
    control.Impression(request);
  } catch (const Error& error) {
    std::cout << error.what() << "\n";
    return std::string(error.what()).find("TheDatabase") == std::string::npos ? 1 : 0;
  }
  return 1;
}
