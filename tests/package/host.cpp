// A host of the control outside the project: it makes the demo database, hands the control
// the database and a platform of its own, previews the month's statements to a PDF with the
// run undone (nothing billed), then prints them to another PDF.
#include <filesystem>
#include <iostream>

#include "control/Ctr_Talbreno.h"
#include "control/Variables.h"
#include "orbalink/Orbalink.h"
#include "platform/PrinterCollection.h"
#include "platform/Spooler.h"
#include "server/Server.h"

namespace {

using namespace talbreno;

// Answers the control's printer question with the "PDF" file printer.
class HostUtility : public Utility {
 public:
  explicit HostUtility(std::int16_t pdf) : pdf_(pdf) {}
  std::string ChoosePrinter(const std::string&) override { return std::to_string(pdf_); }
  std::string DateToNumber(const std::string& date) override {
    return orbalink::DateToDayNumber(date);
  }

 private:
  std::int16_t pdf_;
};

class HostPlatform : public Platform {
 public:
  explicit HostPlatform(platform::PrinterCollection& printers) : printers_(printers) {}
  std::vector<std::string> Printers() const override { return printers_.Names(); }
  void SetCurrentPrinter(std::int16_t index) override { printers_.SetCurrent(index); }
  PrintSurface& Printer() override { return printers_.Current(); }
  void SetMousePointer(std::int16_t) override {}
  void SetControlEnabled(bool) override {}
  void DoEvents() override {}
  void MsgBox(const std::string& text, const std::string& title) override {
    std::cerr << title << ": " << text << "\n";
  }
  std::string UserName() override { return "HOST"; }
  std::shared_ptr<Utility> CreateUtility() override {
    return std::make_shared<HostUtility>(printers_.PdfFilePrinter());
  }

 private:
  platform::PrinterCollection& printers_;
};

}  // namespace

namespace {

// One run of the control on store, printing to pdf; true when it printed without failure.
bool PrintTo(const std::shared_ptr<orbalink::Store>& store, const std::string& pdf) {
  const auto spooler = platform::CupsSpooler();
  platform::PrinterCollection printers(*spooler, {pdf, "unused.txt"});
  HostPlatform host(printers);
  const Variables::Session session;
  Ctr_Talbreno control(host);
  control.W_Periode = "200206";
  control.W_Entite = server::kDemoEntity;
  control.TheDatabase(store);
  DynamicArray funds;
  funds.SetValue(1, "CRAMNE");
  control.Impression(funds);
  return std::filesystem::exists(pdf) && Variables::SkippedFailureCount == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: talbreno_host DATABASE PREVIEW-PDF PDF\n";
    return 2;
  }
  std::filesystem::remove(argv[1]);
  server::BuildDemoDatabase(argv[1], {});
  const auto store = orbalink::Open(argv[1]);
  // The archive generation is a server program: a host registers it with its database.
  server::RegisterPrograms(*store);

  const std::int64_t archived = store->CountItems("ARCHIVEBORDCAISSE");
  bool previewed = false;
  orbalink::RunUndone(*store, [&] { previewed = PrintTo(store, argv[2]); });
  if (!previewed || store->CountItems("ARCHIVEBORDCAISSE") != archived) {
    std::cerr << "the preview did not print, or billed\n";
    return 1;
  }
  const bool printed = PrintTo(store, argv[3]);
  std::cout << (printed ? "previewed and printed " : "nothing printed to ") << argv[3] << "\n";
  return printed && store->CountItems("ARCHIVEBORDCAISSE") > archived ? 0 : 1;
}
