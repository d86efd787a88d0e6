#include "tests/qt/WidgetFixture.h"

#include "tests/support/RunFixture.h"

namespace talbreno::qt::testing {

WidgetFixture::WidgetFixture() : store(talbreno::testing::MakeRunDatabase()) {
  Variables::Reset();
  platform::PrinterSettings settings;
  settings.pdfFile = PdfFile();
  settings.textFile = TextFile();
  auto spooler = std::make_unique<FakeSpooler>();
  jobs = spooler->jobs;
  widget = std::make_unique<TalbrenoWidget>(std::move(spooler), settings);
}

}  // namespace talbreno::qt::testing
