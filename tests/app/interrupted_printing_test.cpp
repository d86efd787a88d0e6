#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <sstream>

#include "app/Console.h"
#include "app/ServerSide.h"
#include "app/StatementRun.h"
#include "platform/Spooler.h"
#include "server/Server.h"
#include "tests/app/Command.h"
#include "tests/app/HookedDatabase.h"
#include "tests/support/BothStores.h"

// A run that loses its server, or that the user interrupts, while it prints: the document it
// delivers holds every statement it says it printed, or none is delivered and the command it
// gives prints them all.
namespace talbreno::testing {
namespace {

using ::testing::HasSubstr;

// Where something happens to the run, and whether the document is then delivered whole.
struct EndingPoint {
  PrintingPoint point;
  bool delivered;
};

std::ostream& operator<<(std::ostream& out, const EndingPoint& ending) {
  return out << ending.point;
}

std::string PointName(const ::testing::TestParamInfo<EndingPoint>& info) {
  return info.param.point.name;
}

class NoQueues : public platform::Spooler {
 public:
  std::vector<platform::Destination> Destinations() override { return {}; }
  void Submit(const std::string&, const std::filesystem::path&, const std::string&, bool) override {
  }
};

// Runs a command line the run printed, as a user would paste it into a shell in folder.
CommandResult RunPasted(const std::filesystem::path& folder, const std::string& line) {
  const std::string prefix = "talbreno ";
  const std::string command = "cd " + ShellWord(folder.string()) +
                              " && unset TALBRENO_DB LANGUAGE && export XDG_CONFIG_HOME=.config "
                              "LC_ALL=C.UTF-8 && " +
                              ShellWord(TALBRENO_COMMAND) + " " + line.substr(prefix.size()) +
                              " >.stdout 2>.stderr </dev/null";
  const int status = std::system(command.c_str());
  CommandResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadAll(folder / ".stdout");
  result.err = ReadAll(folder / ".stderr");
  std::filesystem::remove(folder / ".stdout");
  std::filesystem::remove(folder / ".stderr");
  return result;
}

class InterruptedPrintingTest : public ::testing::TestWithParam<EndingPoint> {
 protected:
  void MakeStore(StoreKind kind) {
    place_.emplace(kind);
    server::BuildDemoDatabase(*place_->Open(), {});
  }

  // The June run of two funds on database, to out.txt; what it says on its error stream.
  app::ExitCode Run(std::shared_ptr<Database> database, std::string& said) {
    std::istringstream in;
    std::ostringstream out, err;
    app::Console console{in, out, err};
    NoQueues spooler;
    const app::ExitCode code = app::RunStatements(Request(), database, spooler, console);
    said = err.str();
    return code;
  }

  // What the run left: no work file, and a document whole under its name, or none and a
  // command that prints it all.
  void ExpectWholeOrRecovered(bool delivered, const std::string& said) {
    EXPECT_THAT(FilesIn(scratch_.Folder()),
                ::testing::Not(::testing::Contains(::testing::MatchesRegex(".*\\.part"))));
    const std::string whole = WholeRun();
    if (delivered) {
      EXPECT_EQ(ReadAll(scratch_ / "out.txt"), whole) << said;
      EXPECT_EQ(RecoveryCommand(said), "") << said;
      return;
    }
    EXPECT_FALSE(std::filesystem::exists(scratch_ / "out.txt")) << said;
    EXPECT_THAT(said, HasSubstr("the run archived 6 statements and billed their invoices, but "
                                "they were not all printed:"));
    EXPECT_THAT(said, HasSubstr("no document was delivered"));
    const std::string command = RecoveryCommand(said);
    ASSERT_NE(command, "") << said;
    const CommandResult reprint = RunPasted(scratch_.Folder(), command);
    EXPECT_EQ(reprint.exitCode, 0) << command << "\n" << reprint.err;
    EXPECT_EQ(ReadAll(scratch_ / "out.txt"), whole) << command;
  }

  app::RunRequest Request() const {
    app::RunRequest request;
    request.database = place_->Location();
    request.period = "200206";
    request.entity = "55";
    request.funds = {"CRAMNE", "MSA55"};
    request.printer = "MATRIC";
    request.output = scratch_ / "out.txt";
    return request;
  }

  // What the same run prints when nothing goes wrong, on a store of its own.
  std::string WholeRun() {
    StorePlace alone(StoreKind::kSqlite);
    server::BuildDemoDatabase(*alone.Open(), {});
    const CommandResult run =
        RunTalbreno(scratch_.Folder(), {"print", "--db", alone.Location(), "--period", "200206",
                                        "--entity", "55", "--fund", "CRAMNE", "--fund", "MSA55",
                                        "--printer", "MATRIC", "--output", "whole.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ReadAll(scratch_ / "whole.txt");
  }

  Scratch scratch_;
  std::optional<StorePlace> place_;
};

class LostServerTest : public InterruptedPrintingTest {
 protected:
  void SetUp() override {
    if (TestServer().empty()) GTEST_SKIP() << kNoServer;
    MakeStore(StoreKind::kPostgres);
  }
};

TEST_P(LostServerTest, TheDocumentIsWholeOrNotDeliveredAndTheReprintGivesTheRest) {
  const EndingPoint ending = GetParam();
  const std::string application = "talbreno_lost_" + std::to_string(getpid());
  const std::shared_ptr<orbalink::Store> store =
      orbalink::Open(place_->Location() + "&application_name=" + application, {});
  app::PrepareStore(*store);
  auto database = std::make_shared<HookedDatabase>(store, ending.point, [&] {
    // As an administrator or a restart ends it.
    ServerSession admin;
    EXPECT_EQ(admin.Run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                        "application_name = '" +
                        application + "'"),
              "t");
  });
  std::string said;
  EXPECT_EQ(Run(database, said), app::ExitCode::kFailure) << said;
  ASSERT_TRUE(database->Reached()) << "the run never reached " << ending;
  if (ending.delivered) {
    EXPECT_THAT(said, HasSubstr("that document holds every one of them whole"));
  }
  ExpectWholeOrRecovered(ending.delivered, said);
}

INSTANTIATE_TEST_SUITE_P(Points, LostServerTest,
                         ::testing::Values(EndingPoint{kBeforeTheFirstStatement, false},
                                           EndingPoint{kBetweenStatements, false},
                                           EndingPoint{kInsideAStatement, false},
                                           EndingPoint{kAfterTheLastStatement, true}),
                         PointName);

// Ctrl-C while the statements print: the run heeds it before the next statement, and a stop
// after the last one finds the document whole.
class InterruptTest : public InterruptedPrintingTest {
 protected:
  void SetUp() override { MakeStore(StoreKind::kSqlite); }
};

TEST_P(InterruptTest, TheRunStopsBetweenStatementsAndSaysHowToPrintThem) {
  const EndingPoint ending = GetParam();
  const std::shared_ptr<orbalink::Store> store = place_->Open();
  app::PrepareStore(*store);
  auto database = std::make_shared<HookedDatabase>(store, ending.point, [] { std::raise(SIGINT); });
  std::string said;
  const app::ExitCode code = Run(database, said);
  ASSERT_TRUE(database->Reached()) << "the run never reached " << ending;
  if (ending.delivered) {
    EXPECT_EQ(code, app::ExitCode::kDone) << said;
  } else {
    EXPECT_EQ(static_cast<int>(code), 128 + SIGINT) << said;
    EXPECT_THAT(said, ::testing::EndsWith("talbreno: stopped by SIGINT before the statements it "
                                          "billed were printed\n"));
  }
  ExpectWholeOrRecovered(ending.delivered, said);
}

INSTANTIATE_TEST_SUITE_P(Points, InterruptTest,
                         ::testing::Values(EndingPoint{kBeforeTheFirstStatement, false},
                                           EndingPoint{kBetweenStatements, false},
                                           EndingPoint{kInsideAStatement, false},
                                           EndingPoint{kAfterTheLastStatement, true}),
                         PointName);

}  // namespace
}  // namespace talbreno::testing
