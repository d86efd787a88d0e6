#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <regex>
#include <thread>

#include "server/Server.h"
#include "tests/app/Command.h"
#include "tests/app/SilentRelay.h"
#include "tests/support/BothStores.h"

// Several clerks on one PostgreSQL server, each on a workstation of their own: the server
// decides who bills what, and a run that loses the server says so and leaves nothing.
namespace talbreno::testing {
namespace {

using ::testing::HasSubstr;

// A clerk: a system account (the control names its work items after it) and a login on
// the server. Other system accounts than our own need root to run as; without it every
// clerk is the account running the tests.
struct Clerk {
  std::string system;
  std::string login;
};

std::string Launcher(const Clerk& clerk) {
  if (getuid() != 0 || clerk.system.empty()) return "";
  return "runuser -u " + clerk.system + " --";
}

class SharedDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (TestServer().empty()) GTEST_SKIP() << kNoServer;
    place_.emplace(StoreKind::kPostgres);
    server::BuildDemoDatabase(*place_->Open(), {});
    // The clerks' logins work in the store's tables as the superuser made them.
    RunOnServer("GRANT ALL ON ALL TABLES IN SCHEMA " + Schema() +
                " TO clerk_a, clerk_b; GRANT ALL ON ALL SEQUENCES IN SCHEMA " + Schema() +
                " TO clerk_a, clerk_b");
  }

  std::string Schema() const {
    return place_->Location().substr(place_->Location().rfind("%3D") + 3);
  }

  // The June 2002 run of two funds, as clerk, in a folder of its own.
  std::future<CommandResult> Print(const Clerk& clerk, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    const std::vector<std::string> args = {"print",    "--db",     place_->Location(clerk.login),
                                           "--period", "200206",   "--entity",
                                           "55",       "--fund",   "CRAMNE",
                                           "--fund",   "MSA55",    "--printer",
                                           "MATRIC",   "--output", "out.txt",
                                           "--wait",   "120"};
    return std::async(std::launch::async,
                      [=] { return RunTalbreno(folder, args, "", Launcher(clerk)); });
  }

  std::string Export() {
    return RunTalbreno(scratch_.Folder(), {"db", "export", "--db", place_->Location()}).out;
  }

  Scratch scratch_;
  std::optional<StorePlace> place_;
};

// Four runs of the same funds at once, from two logins and two system accounts: one bills
// and prints every statement, the others find them billed; no invoice is on two statements.
TEST_F(SharedDatabaseTest, ClerksBillingTheSameFundsAtOnceBillEachInvoiceOnce) {
  const Clerk clerks[] = {
      {"nobody", "clerk_a"}, {"daemon", "clerk_b"}, {"nobody", "clerk_a"}, {"", "clerk_b"}};
  std::vector<std::future<CommandResult>> runs;
  for (std::size_t i = 0; i < std::size(clerks); ++i) {
    runs.push_back(Print(clerks[i], scratch_ / ("clerk" + std::to_string(i))));
  }
  int printed = 0;
  std::string paper;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const CommandResult result = runs[i].get();
    if (result.exitCode == 0) {
      ++printed;
      EXPECT_THAT(result.out, ::testing::StartsWith("Printed 6 statements ("));
      paper = ReadAll(scratch_ / ("clerk" + std::to_string(i)) / "out.txt");
    } else {
      EXPECT_EQ(result.exitCode, 1) << result.err;
      EXPECT_THAT(result.err, HasSubstr("is billed already")) << result.err;
    }
  }
  EXPECT_EQ(printed, 1);

  // The paper is what one clerk alone prints from the same store on a file.
  StorePlace alone(StoreKind::kSqlite);
  server::BuildDemoDatabase(*alone.Open(), {});
  const CommandResult single =
      RunTalbreno(scratch_.Folder(), {"print", "--db", alone.Location(), "--period", "200206",
                                      "--entity", "55", "--fund", "CRAMNE", "--fund", "MSA55",
                                      "--printer", "MATRIC", "--output", "alone.txt"});
  ASSERT_EQ(single.exitCode, 0) << single.err;
  EXPECT_EQ(paper, ReadAll(scratch_ / "alone.txt"));
}

// A run whose connection the server ends (an administrator, a restart) while it waits to
// write: one line naming the cause, exit 3, and the store as it was.
TEST_F(SharedDatabaseTest, ARunWhoseConnectionTheServerEndsFailsInOneLineAndLeavesNothing) {
  const std::string before = Export();
  ServerSession holder;
  const std::string schema =
      holder.Run("SELECT oid FROM pg_namespace WHERE nspname = '" + Schema() + "'");
  holder.Run("SELECT pg_advisory_lock(1413565518, " + schema + ")");
  std::future<CommandResult> run = Print({"", "clerk_a"}, scratch_ / "clerk");
  // The run's backend, waiting for this store's write lock: other tests' runs may be
  // waiting for theirs on the same server.
  ServerSession admin;
  std::string ended;
  for (int attempt = 0; attempt < 600 && ended != "t"; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ended = admin.Run(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
        "AND query LIKE '%pg_advisory_xact_lock(1413565518, " +
        schema + ")%' LIMIT 1");
  }
  ASSERT_EQ(ended, "t") << "the run never waited for the write lock";
  const CommandResult result = run.get();
  holder.Run("SELECT pg_advisory_unlock_all()");
  EXPECT_EQ(result.exitCode, 3);
  // The server ends the connection while it waits: libpq tells the ending (57P01) or only
  // that the connection closed, depending on which it read first.
  EXPECT_THAT(result.err, ::testing::MatchesRegex(
                              "talbreno: [^\n]*(the connection to the database server of the "
                              "database '[^\n]*' was lost|the database server of the database "
                              "'[^\n]*' is shutting down or restarting)[^\n]*\n"));
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "clerk" / "out.txt"));
  EXPECT_EQ(Export(), before);
}

// The network to the server goes silent once the run holds the office's write lock: the run
// gives up after the settings' server-timeout (and the lock wait) naming the server, and the
// server, finding the session idle in its transaction as long, ends it: the lock is free
// while the network is still silent, nothing of the run was kept, and once the network is
// back (the run's login lock goes with its connection) the month bills as usual.
TEST_F(SharedDatabaseTest, AServerGoneSilentFailsTheRunAndFreesTheWriteLock) {
  const std::string before = Export();
  std::filesystem::create_directories(scratch_ / ".config/talbreno");
  std::ofstream(scratch_ / ".config/talbreno/talbreno.conf") << "server-timeout = 2\n";
  auto relay = std::make_unique<SilentRelay>(TestServer(), "pg_advisory_xact_lock");
  const std::vector<std::string> args = {"print",    "--db",     "",        "--period", "200206",
                                         "--entity", "55",       "--fund",  "CRAMNE",   "--printer",
                                         "MATRIC",   "--output", "out.txt", "--wait",   "1"};
  std::vector<std::string> silenced = args;
  silenced[2] = relay->Through(place_->Location());
  const CommandResult lost = RunTalbreno(scratch_.Folder(), silenced);
  EXPECT_TRUE(relay->Silent());
  EXPECT_EQ(lost.exitCode, 3) << lost.err;
  EXPECT_THAT(lost.err, ::testing::MatchesRegex(
                            "talbreno: [^\n]*the database server of 'postgresql://[^\n]*' has "
                            "not answered for [0-9]+ s, while [^\n]*\n"));
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "out.txt"));
  EXPECT_EQ(Export(), before);

  ServerSession admin;
  const std::string schema =
      admin.Run("SELECT oid FROM pg_namespace WHERE nspname = '" + Schema() + "'");
  std::string holders;
  for (int attempt = 0; attempt < 300 && holders != "0"; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    holders = admin.Run(
        "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND classid = 1413565518 AND "
        "objid = " +
        schema);
  }
  EXPECT_EQ(holders, "0") << "the server kept the write lock of a silent session";
  relay.reset();

  std::vector<std::string> direct = args;
  direct[2] = place_->Location();
  direct.back() = "30";
  const CommandResult next = RunTalbreno(scratch_.Folder(), direct);
  EXPECT_EQ(next.exitCode, 0) << next.err;
}

// A login the server refuses: one line naming the server, without the password, and why.
TEST_F(SharedDatabaseTest, ALoginTheServerRefusesIsOneLineAndExitThree) {
  const std::string address = place_->Location("clerk_pw");
  const std::string at = "postgresql://clerk_pw@";
  const std::pair<std::string, std::string> cases[] = {
      {"postgresql://clerk_pw:wrong@" + address.substr(at.size()),
       "password authentication failed for user \"clerk_pw\""},
      {place_->Location("nobody_here"), "role \"nobody_here\" does not exist"},
  };
  for (const auto& [db, cause] : cases) {
    const CommandResult result =
        RunTalbreno(scratch_.Folder(), {"print", "--db", db, "--period", "200206", "--entity", "55",
                                        "--fund", "CRAMNE", "--printer", "PDF"});
    EXPECT_EQ(result.exitCode, 3) << db;
    EXPECT_THAT(result.err, ::testing::StartsWith("talbreno: cannot connect to the database "
                                                  "server of 'postgresql://"));
    EXPECT_THAT(result.err, HasSubstr(cause));
    EXPECT_EQ(result.err.find("wrong"), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

// The SQL block of the guide's "Setting the server up", its names made this test's own.
std::string GuidesServerSetUp(const std::map<std::string, std::string>& names) {
  const std::string guide = ReadAll(std::filesystem::path(TALBRENO_DOCS) / "shared-database.md");
  const std::size_t section = guide.find("## Setting the server up");
  const std::size_t begin = guide.find("```sql\n", section);
  const std::size_t end = guide.find("```", begin + 7);
  if (section == std::string::npos || begin == std::string::npos || end == std::string::npos) {
    return "";
  }
  std::string sql = guide.substr(begin + 7, end - begin - 7);
  for (const auto& [name, own] : names) {
    sql = std::regex_replace(sql, std::regex("\\b" + name + "\\b"), own);
  }
  return sql;
}

// The server's address for login on database.
std::string AddressOf(const std::string& login, const std::string& database) {
  const std::string server = TestServer();
  return "postgresql://" + login + "@/" + database + server.substr(server.find('?'));
}

// A new office set up as the guide says, its SQL run as written: the owner moves the office's
// file into the store, and a clerk the guide made, who names no schema, runs the month.
TEST(SharedDatabaseSetUpTest, AClerkTheGuideMakesRunsTheMonth) {
  if (TestServer().empty()) GTEST_SKIP() << kNoServer;
  const std::string own = "_" + std::to_string(getpid());
  const std::map<std::string, std::string> names = {{"dept", "dept" + own},
                                                    {"talbreno_owner", "owner" + own},
                                                    {"clerks", "clerks" + own},
                                                    {"clerk1", "clerk1" + own}};
  const std::string sql = GuidesServerSetUp(names);
  ASSERT_THAT(sql, HasSubstr("CREATE ROLE clerk1" + own));
  Scratch scratch;
  std::ofstream(scratch / "setup.sql") << sql;
  struct Dropped {
    std::string own;
    ~Dropped() {
      try {
        RunOnServer("DROP DATABASE IF EXISTS dept" + own + " WITH (FORCE)");
        RunOnServer("DROP ROLE IF EXISTS clerk1" + own + ", clerks" + own + ", owner" + own);
      } catch (const std::exception&) {
        // Left behind, they go with the private server at the end of the run.
      }
    }
  } dropped{own};
  ASSERT_EQ(RunTool("psql -q -v ON_ERROR_STOP=1 " + ShellWord(TestServer()) + " -f " +
                    ShellWord((scratch / "setup.sql").string()) + " 2>&1 && echo done"),
            "done\n");

  const auto talbreno = [&](const std::vector<std::string>& args) {
    return RunTalbreno(scratch.Folder(), args);
  };
  ASSERT_EQ(talbreno({"demo", "--make-only", "--db", "office.db"}).exitCode, 0);
  const CommandResult moved =
      talbreno({"db", "copy", "office.db", AddressOf("owner" + own, "dept" + own)});
  ASSERT_EQ(moved.exitCode, 0) << moved.err;
  const std::string clerk = AddressOf("clerk1" + own, "dept" + own);
  const CommandResult month =
      talbreno({"print", "--db", clerk, "--period", "200206", "--entity", "55", "--fund", "CRAMNE",
                "--fund", "MSA55", "--printer", "MATRIC", "--output", "juin.txt"});
  EXPECT_EQ(month.exitCode, 0) << month.err;
  EXPECT_THAT(month.out, ::testing::StartsWith("Printed 6 statements ("));
  const CommandResult again =
      talbreno({"reprint", "--db", clerk, "--period", "200206", "--entity", "55", "--fund",
                "CRAMNE", "--printer", "MATRIC", "--output", "encore.txt"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
}

// An address of clerk_pw's with its password in it, as a clerk may have written it.
std::string WithPassword(const std::string& address) {
  const std::string login = "postgresql://clerk_pw@";
  return "postgresql://clerk_pw:secret@" + address.substr(login.size());
}

// The password written in an address is shown nowhere: not in what a command prints, nor in
// its messages, nor in the commands it suggests, nor by `talbreno config`.
TEST_F(SharedDatabaseTest, APasswordInTheAddressIsNeverShown) {
  const std::string address = WithPassword(place_->Location("clerk_pw"));
  const ServerScratch empty, other;
  StorePlace file(StoreKind::kSqlite);
  server::BuildDemoDatabase(*file.Open(), {});
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string shown;
  };
  const std::vector<std::string> month = {"--period", "200206",  "--entity",  "55",
                                          "--fund",   "MSA55",   "--printer", "MATRIC",
                                          "--output", "out.txt", "--force"};
  const auto print = [&](const std::string& command) {
    std::vector<std::string> args = {command, "--db", address};
    args.insert(args.end(), month.begin(), month.end());
    return args;
  };
  const Case cases[] = {
      {{"db", "create", WithPassword(empty.Address("clerk_pw"))},
       0,
       "Created " + empty.Address("clerk_pw") + "\n"},
      {{"db", "create", address}, 2, place_->Location("clerk_pw") + " holds a store already"},
      {{"db", "copy", file.Location(), WithPassword(other.Address("clerk_pw"))},
       0,
       "files into " + other.Address("clerk_pw") + "\n"},
      {{"db", "export", "--db", address, "--file", "NOPE"},
       2,
       place_->Location("clerk_pw") + " has no file NOPE"},
      {print("print"), 0, "Printed "},
      {print("print"), 1, "talbreno reprint --db '" + place_->Location("clerk_pw") + "'"},
      {{"config"}, 0, "db = " + place_->Location("clerk_pw") + "  (from TALBRENO_DB)\n"},
  };
  for (const Case& c : cases) {
    const CommandResult result =
        RunTalbreno(scratch_.Folder(), c.args, "", "env TALBRENO_DB=" + ShellWord(address));
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0] << " " << c.args[1] << ": " << result.err;
    EXPECT_THAT(result.out + result.err, HasSubstr(c.shown));
    EXPECT_EQ((result.out + result.err).find("secret"), std::string::npos)
        << result.out << result.err;
  }
}

}  // namespace
}  // namespace talbreno::testing
