#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "control/Variables.h"
#include "orbalink/Orbalink.h"
#include "platform/Spooler.h"
#include "qt/TalbrenoWidget.h"
#include "tests/qt/ModalScript.h"

namespace talbreno::qt::testing {

// Two queues, "Laser" the default; submitted jobs are only counted.
class FakeSpooler : public platform::Spooler {
 public:
  std::vector<platform::Destination> Destinations() override {
    return {{"Laser", true}, {"Bureau", false}};
  }
  void Submit(const std::string&, const std::filesystem::path&, const std::string&, bool) override {
    ++*jobs;
  }
  std::shared_ptr<int> jobs = std::make_shared<int>(0);
};

// A widget with fresh run state, printing on the fake queues and on file printers in a
// temporary folder, an in-memory run database, and a script for the dialogs.
class WidgetFixture : public ::testing::Test {
 protected:
  // The printer collection's rows.
  static constexpr int kLaser = 0;
  static constexpr int kPdf = 2;
  static constexpr int kMatric = 3;

  WidgetFixture();
  ~WidgetFixture() override { Variables::Reset(); }

  std::string PdfFile() const { return folder.filePath("out.pdf").toStdString(); }
  std::string TextFile() const { return folder.filePath("out.txt").toStdString(); }

  QTemporaryDir folder;
  std::shared_ptr<int> jobs;
  std::unique_ptr<TalbrenoWidget> widget;
  std::shared_ptr<orbalink::Store> store;
  ModalScript modals;
};

// The demo département's database in memory, small (twelve beneficiaries), with the archive
// generation registered, and a widget set up for its last month's run on its four funds. What
// the widget reports of each run is kept in ended.
class DemoWidgetFixture : public WidgetFixture {
 protected:
  struct Ended {
    TalbrenoWidget::RunOutcome outcome;
    int statements;
    int invoices;
    QString output;
  };
  // Every item of the files a run writes, by "file/key".
  using Items = std::map<std::string, std::string>;

  DemoWidgetFixture();

  // A demo database of the fixture's size, in memory, or at path (a file or a server's address);
  // without the archive generation registered, every run of it fails.
  static std::shared_ptr<orbalink::Store> MakeDemo(const std::string& path = ":memory:",
                                                   bool withGeneration = true);
  // Hands in the demo database and calls Impression on the demo funds.
  void Print();
  Items Snapshot() const;
  // The invoices billed between two snapshots.
  static int Billed(const Items& before, const Items& after);

  std::shared_ptr<orbalink::Store> demo;
  std::vector<Ended> ended;
};

}  // namespace talbreno::qt::testing
