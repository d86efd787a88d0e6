/*
 * Builds the widget fixtures. WidgetFixture resets the run variables, points both file printers
 * into the temporary folder, gives the widget a fake spooler whose job counter it keeps a share
 * of, and seeds the run database. DemoWidgetFixture then overrides the run's month and entity for
 * the demo database and records each RunEnded report. Snapshot reads every item of four files that
 * runs write, keyed "file/key". Billed compares two snapshots to count FACTURORG items that gained
 * a billing mark.
 */
#include "tests/qt/WidgetFixture.h"

#include "server/Files.h"
#include "server/Server.h"
#include "tests/support/RunFixture.h"

namespace talbreno::qt::testing {

WidgetFixture::WidgetFixture() : store(talbreno::testing::MakeRunDatabase()) {
  // Reset here and again in the destructor, so no test sees run variables left by another.
  Variables::Reset();
  platform::PrinterSettings settings;
  settings.pdfFile = PdfFile();
  settings.textFile = TextFile();
  auto spooler = std::make_unique<FakeSpooler>();
  // The counter is shared before the spooler moves into the widget, since the unique_ptr is empty
  // afterwards.
  jobs = spooler->jobs;
  widget = std::make_unique<TalbrenoWidget>(std::move(spooler), settings);
  // A run the run library takes: a month, an entity, and funds the database pays.
  for (const char* fund : {"C1", "C2"}) store->OpenFile("ORGPRISECHARGE")->Write(fund, "");
  widget->setProperty("W_Periode", "202401");
  widget->setProperty("W_Entite", "E1");
}

// The base constructor has already run, so these properties replace the month and entity it set.
DemoWidgetFixture::DemoWidgetFixture() : demo(MakeDemo()) {
  widget->setProperty("W_Periode", "200206");
  widget->setProperty("W_Entite", server::kDemoEntity);
  widget->setProperty("W_Act", "AM");
  QObject::connect(widget.get(), &TalbrenoWidget::RunEnded,
                   [this](TalbrenoWidget::RunOutcome outcome, int statements, int invoices,
                          const QString& output) {
                     ended.push_back({outcome, statements, invoices, output});
                   });
}

std::shared_ptr<orbalink::Store> DemoWidgetFixture::MakeDemo(const std::string& path,
                                                             bool withGeneration) {
  server::DemoOptions options;
  options.beneficiaries = 12;
  std::shared_ptr<orbalink::Store> store;
  // An in-memory store has to be opened first and built in place; a path is built first and opened
  // afterwards.
  if (path == ":memory:") {
    store = orbalink::Open(path);
    server::BuildDemoDatabase(*store, options);
  } else {
    server::BuildDemoDatabase(path, options);
    store = orbalink::Open(path);
  }
  if (withGeneration) server::RegisterPrograms(*store);
  return store;
}

void DemoWidgetFixture::Print() {
  DynamicArray funds;
  const std::vector<std::string> codes = server::DemoFunds();
  // Fund positions start at 1 in DynamicArray.
  for (std::size_t i = 0; i < codes.size(); ++i) funds.SetValue(static_cast<long>(i) + 1, codes[i]);
  widget->TheDatabase(demo);
  widget->Impression(funds);
}

DemoWidgetFixture::Items DemoWidgetFixture::Snapshot() const {
  Items items;
  for (const char* file : {"FACTURORG", "ARCHIVEBORDCAISSE", "TEMPO", "NUMEROFACT"}) {
    DynamicArray query;
    query.SetValue(1, std::string("SSELECT ") + file);
    query.SetValue(2, file);
    query.SetValue(3, "0");
    std::int32_t status = 0;
    const auto keys = demo->Select(query.Value(), "", status);
    const auto opened = demo->OpenFile(file);
    // Rows of the selection run from 1 to DCount, each with its key in field 1.
    for (long row = 1; row <= keys->DCount(); ++row) {
      const std::string key = keys->Value(row, 1);
      items[std::string(file) + "/" + key] = opened->Read(key)->Value();
    }
  }
  return items;
}

int DemoWidgetFixture::Billed(const Items& before, const Items& after) {
  constexpr long kBillingMark = server::facturorg::kBordereau;
  int billed = 0;
  for (const auto& [item, text] : after) {
    if (item.rfind("FACTURORG/", 0) != 0) continue;
    const auto was = before.find(item);
    // An item absent from the earlier snapshot, or present there with an empty mark, counts as not
    // yet billed. So a new item that arrives already marked is counted too.
    const bool wasBilled =
        was != before.end() && !DynamicArray(was->second).Value(kBillingMark).empty();
    if (!wasBilled && !DynamicArray(text).Value(kBillingMark).empty()) ++billed;
  }
  return billed;
}

}  // namespace talbreno::qt::testing
