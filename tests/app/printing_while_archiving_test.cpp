#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/Console.h"
#include "app/ConsolePlatform.h"
#include "control/Variables.h"
#include "data/DatabaseWrapper.h"
#include "orbalink/Orbalink.h"
#include "platform/PrinterCollection.h"
#include "run/Runner.h"
#include "server/Server.h"
#include "tests/app/Command.h"
#include "tests/app/DemoFixture.h"
#include "tests/support/Unbilled.h"

// A first printing prints each statement while the archive generation writes the next on
// another thread: its document is the one a run printing after the generation makes, and it
// is delivered only once the generation has committed.
namespace talbreno::testing {
namespace {

class NoQueues : public platform::Spooler {
 public:
  std::vector<platform::Destination> Destinations() override { return {}; }
  void Submit(const std::string&, const std::filesystem::path&, const std::string&, bool) override {
  }
};

// The run library's host, asking the run to stop from its stopAt-th question on (never when
// 0), and keeping the most statements a progress report counted.
class StoppingHost : public run::Host {
 public:
  explicit StoppingHost(int stopAt = 0) : stopAt_(stopAt) {}
  std::string Destination(std::int16_t printer) const override { return std::to_string(printer); }
  bool StopRequested() override { return stopAt_ > 0 && ++asked_ >= stopAt_; }
  void Progress(const run::Outcome& soFar) override {
    if (soFar.statements > mostPrinted) mostPrinted = soFar.statements;
  }

  // Read by the generation's thread too.
  std::atomic<int> mostPrinted = 0;

 private:
  int stopAt_;
  int asked_ = 0;
};

// A host's own database object around the store: the run prints after the generation then.
class HostsDatabase : public DatabaseWrapper {
 public:
  using DatabaseWrapper::DatabaseWrapper;
};

class PrintingWhileArchivingTest : public DemoFixture {
 protected:
  struct Printed {
    run::Outcome outcome;
    std::string document;  // empty when none was delivered
  };

  // The June run of CRAMNE and MSA55 (six statements) on the PDF file printer, to name.
  Printed Run(const std::shared_ptr<Database>& database, run::Host& host, const std::string& name,
              bool reprint = false) {
    NoQueues queues;
    platform::PrinterSettings settings;
    settings.pdfFile = scratch / name;
    platform::PrinterCollection printers(queues, settings);
    std::istringstream in;
    std::ostringstream out;
    app::Console console{in, out, out};
    app::ConsolePlatform platform(printers, console, printers.PdfFilePrinter());
    const Variables::Session session;
    run::Runner runner(platform, host);
    run::Request request;
    request.period = "200206";
    request.entity = "55";
    request.funds = {"CRAMNE", "MSA55"};
    request.reprint = reprint;
    request.wait = std::chrono::milliseconds(0);
    Printed printed{runner.Print(request, database), ""};
    if (std::filesystem::exists(scratch / name)) printed.document = ReadAll(scratch / name);
    return printed;
  }

  std::shared_ptr<orbalink::Store> Demo(const std::string& name, bool withGeneration = true) {
    UseDemo(name);
    auto store = orbalink::Open((scratch / name).string());
    if (withGeneration) server::RegisterPrograms(*store);
    return store;
  }
};

TEST_F(PrintingWhileArchivingTest, TheDocumentIsTheOnePrintedAfterTheGeneration) {
  StoppingHost early;
  const Printed whileArchiving = Run(Demo("early.db"), early, "early.pdf");
  StoppingHost after;
  const Printed afterwards =
      Run(std::make_shared<HostsDatabase>(Demo("after.db")), after, "after.pdf");

  ASSERT_EQ(whileArchiving.outcome.kind, run::OutcomeKind::kPrinted);
  EXPECT_EQ(whileArchiving.outcome.archived.size(), 6u);
  EXPECT_EQ(whileArchiving.outcome.printed, whileArchiving.outcome.archived);
  EXPECT_EQ(whileArchiving.outcome.printed, afterwards.outcome.printed);
  EXPECT_EQ(whileArchiving.outcome.pages, afterwards.outcome.pages);
  EXPECT_EQ(early.mostPrinted, 6);
  ASSERT_FALSE(whileArchiving.document.empty());
  EXPECT_TRUE(whileArchiving.document == afterwards.document) << "the two documents differ";
}

// A stop before the first statement printed, and one between statements: the generation
// still commits, nothing is delivered, and a reprint gives every statement it billed.
TEST_F(PrintingWhileArchivingTest, AStopBillsTheRunDeliversNothingAndTheReprintGivesItAll) {
  for (const int stopAt : {2, 4}) {
    SCOPED_TRACE("stop from question " + std::to_string(stopAt));
    const std::string name = "stop" + std::to_string(stopAt);
    const auto store = Demo(name + ".db");
    const int unbilled = Unbilled(*store);
    StoppingHost stopping(stopAt);
    const Printed stopped = Run(store, stopping, name + ".pdf");
    EXPECT_EQ(stopped.outcome.kind, run::OutcomeKind::kStopped);
    EXPECT_EQ(stopped.outcome.archived.size(), 6u);
    // Those printed before the stop went into a document that was then dropped.
    const std::vector<std::string> beforeTheStop(stopped.outcome.archived.begin(),
                                                 stopped.outcome.archived.begin() + (stopAt - 2));
    EXPECT_EQ(stopped.outcome.printed, beforeTheStop);
    EXPECT_EQ(stopped.document, "");
    EXPECT_LT(Unbilled(*store), unbilled);

    StoppingHost never;
    const Printed reprint = Run(store, never, name + "-reprint.pdf", true);
    EXPECT_EQ(reprint.outcome.printed, stopped.outcome.archived);
  }
}

// The generation fails once every statement it handed over was printed, and is undone: the
// document is dropped, and nothing is billed.
TEST_F(PrintingWhileArchivingTest, AGenerationUndoneAfterPrintingDeliversNothing) {
  const auto store = Demo("fails.db", false);
  StoppingHost host;
  store->RegisterProgram(
      server::kGenereArchive, [&](orbalink::Store& inner, const std::vector<std::string>& arguments,
                                  std::vector<std::string>& messages) {
        server::GenereArchiveTalbreno(inner, arguments, messages);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (host.mostPrinted < 6 && std::chrono::steady_clock::now() < giveUp) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        throw std::runtime_error("the disk filled up after the last statement");
      });
  const int unbilled = Unbilled(*store);
  const Printed failed = Run(store, host, "fails.pdf");

  EXPECT_EQ(failed.outcome.kind, run::OutcomeKind::kFailed);
  ASSERT_TRUE(failed.outcome.failure);
  EXPECT_EQ(failed.outcome.failure->stage, run::FailureStage::kGeneration);
  EXPECT_EQ(host.mostPrinted, 6) << "the statements were not printed while the generation ran";
  EXPECT_TRUE(failed.outcome.printed.empty());
  EXPECT_EQ(failed.outcome.statements, 0);
  EXPECT_TRUE(failed.outcome.archived.empty());
  EXPECT_EQ(failed.document, "");
  EXPECT_EQ(Unbilled(*store), unbilled);
}

}  // namespace
}  // namespace talbreno::testing
