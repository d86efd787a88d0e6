#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "server/Server.h"
#include "tests/app/Command.h"
#include "tests/support/BothStores.h"

// The command line's runs, the same on the embedded store and on a PostgreSQL server: the
// same commands give the same exit codes, the same messages and the same paper.
namespace talbreno::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class StoresRunTest : public BothStoresTest {
 protected:
  void SetUp() override {
    BothStoresTest::SetUp();
    if (IsSkipped()) return;
    db_ = place().Location();
  }

  void UseDemo() { server::BuildDemoDatabase(*place().Open(), {}); }

  CommandResult Run(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin() + (args.front() == "db" ? 2 : 1), {"--db", db_});
    return RunTalbreno(scratch_.Folder(), args, input);
  }

  // A June 2002 run of the demo's entity for fund on printer, writing output.
  static std::vector<std::string> Month(const std::string& command, const std::string& printer,
                                        const std::string& output,
                                        const std::string& fund = "CRAMNE") {
    return {command, "--period",  "200206", "--entity", "55",  "--fund",
            fund,    "--printer", printer,  "--output", output};
  }

  std::string Export() { return Run({"db", "export"}).out; }

  Scratch scratch_;
  std::string db_;
};
TALBRENO_ON_BOTH_STORES(StoresRunTest);

TEST_P(StoresRunTest, PrintsThenFindsNothingThenReprints) {
  UseDemo();
  const CommandResult printed = Run(Month("print", "MATRIC", "print.txt"));
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  EXPECT_THAT(printed.out, StartsWith("Printed 3 statements ("));
  EXPECT_THAT(ReadAll(scratch_ / "print.txt"), HasSubstr("Fait à Bar-le-Duc, le 30/06/2002"));

  const CommandResult nothing = Run(Month("print", "MATRIC", "nothing.txt"));
  EXPECT_EQ(nothing.exitCode, 1);
  EXPECT_THAT(nothing.err, HasSubstr("is billed already; the last statement is 55"));
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "nothing.txt"));

  const CommandResult reprinted = Run(Month("reprint", "MATRIC", "reprint.txt"));
  ASSERT_EQ(reprinted.exitCode, 0) << reprinted.err;
  EXPECT_THAT(reprinted.out, StartsWith("Printed 3 statements ("));
}

// Looking first, or typing a code wrong, leaves the store as it was, item for item.
TEST_P(StoresRunTest, APreviewAndARefusedRunBillNothing) {
  UseDemo();
  const std::string before = Export();
  const CommandResult previewed = Run({"print", "--preview", "--period", "200206", "--entity", "55",
                                       "--fund", "CRAMNE", "--fund", "MSA55"});
  ASSERT_EQ(previewed.exitCode, 0) << previewed.err;
  EXPECT_THAT(previewed.out, HasSubstr("nothing was billed"));
  EXPECT_EQ(Export(), before);

  const CommandResult unknown = Run(Month("print", "PDF", "out.pdf", "CRAMN"));
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_THAT(unknown.err, StartsWith("talbreno: fund code \"CRAMN\" is not a paying fund"));
  EXPECT_EQ(Export(), before);
}

// The archive generation fails on an invoice it cannot bill: the server keeps nothing of it.
TEST_P(StoresRunTest, AFailingArchiveGenerationKeepsNothing) {
  UseDemo();
  ASSERT_EQ(
      Run({"db", "import"},
          R"({"file":"FACTURORG","key":"9999999","attributes":["100001","X","CRAMNE","2002"]})")
          .exitCode,
      0);
  const std::string before = Export();
  const CommandResult result = Run(Month("print", "PDF", "out.pdf"));
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_THAT(result.err, StartsWith("talbreno: server program GENEREARCHIVETALBRENO failed"));
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "out.pdf"));
  EXPECT_EQ(Export(), before);
}

TEST_P(StoresRunTest, ACreatedStoreTakesAnImportAndGivesItBack) {
  const std::string lines =
      "{\"file\":\"DICT FACTURORG\",\"key\":\"10\",\"attributes\":[\"A\",\"10\",\"\",\"\",\"\","
      "\"\",\"\",\"\",\"L\",\"10\",\"I\"]}\n"
      "{\"file\":\"FACTURORG\",\"key\":\"1\",\"attributes\":[\"Régie\",[\"a\",\"b\"]]}\n";
  ASSERT_EQ(RunTalbreno(scratch_.Folder(), {"db", "create", db_}).exitCode, 0);
  const CommandResult again = RunTalbreno(scratch_.Folder(), {"db", "create", db_});
  EXPECT_EQ(again.exitCode, 2) << again.err;
  ASSERT_EQ(Run({"db", "import"}, lines).exitCode, 0);
  EXPECT_THAT(Run({"db", "export", "--file", "FACTURORG"}).out,
              HasSubstr("\"attributes\":[\"Régie\",[\"a\",\"b\"]]"));
  const CommandResult twice = Run({"db", "import"}, lines + lines);
  EXPECT_EQ(twice.exitCode, 2);
  EXPECT_THAT(twice.err, HasSubstr("is given a second time; nothing was imported"));
}

// Both stores take the same items: an indexed value longer than a server's index entry holds
// is imported and comes back whole, and a key longer than both keep names its line.
TEST_P(StoresRunTest, BothStoresTakeTheSameLongValuesAndRefuseTheSameLongKeys) {
  ASSERT_EQ(RunTalbreno(scratch_.Folder(), {"db", "create", db_}).exitCode, 0);
  std::string fund;
  for (unsigned seed = 7; fund.size() < 3000; seed = seed * 1103515245u + 12345u) {
    fund += static_cast<char>('A' + (seed >> 16) % 26);
  }
  const std::string line =
      R"({"file":"FACTURORG","key":"0000001","attributes":["100001","X",")" + fund + R"("]})";
  const CommandResult imported = Run({"db", "import"}, line + "\n");
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(Run({"db", "export", "--file", "FACTURORG"}).out, line + "\n");

  const std::string key(1025, 'k');
  const CommandResult refused =
      Run({"db", "import"},
          line + "\n" + R"({"file":"FACTURORG","key":")" + key + R"(","attributes":["x"]})" + "\n");
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_THAT(refused.err, StartsWith("talbreno: standard input line 2: item key \"kkkk"));
  EXPECT_THAT(refused.err, HasSubstr(" is 1025 bytes long, more than the 1024 a key may hold"));
}

// What a place that holds no store holds: the file's size, or the tables in the schema.
std::string WhatIsThere(const StorePlace& place) {
  const std::string location = place.Location();
  if (place.Kind() == StoreKind::kSqlite) {
    return std::to_string(std::filesystem::file_size(location)) + " bytes";
  }
  const std::string schema = location.substr(location.rfind("%3D") + 3);
  return ServerSession().Run("SELECT count(*) FROM pg_tables WHERE schemaname = '" + schema + "'") +
         " tables";
}

// A command that reads or adds to a store, given a place that holds none (an empty file, a
// schema without the store's tables), says so, naming where it looked, and makes nothing
// there: only db create, db copy and demo make a store.
TEST_P(StoresRunTest, ACommandThatMakesNoStoreFindsNoneAndMakesNone) {
  if (place().Kind() == StoreKind::kSqlite) std::ofstream(db_).close();
  const std::string message =
      place().Kind() == StoreKind::kSqlite
          ? "talbreno: '" + db_ + "' is not a Talbreno database: it is empty, with no store in it"
          : "talbreno: the database '" + db_ + "' holds no Talbreno store in the schema \"" +
                db_.substr(db_.rfind("%3D") + 3) + "\", the first of the login's search_path";
  const std::vector<std::vector<std::string>> commands = {
      {"db", "export"},
      {"db", "import"},
      Month("print", "PDF", "out.pdf"),
      Month("reprint", "PDF", "out.pdf"),
  };
  const std::string nothing = WhatIsThere(place());
  for (const auto& args : commands) {
    const CommandResult result = Run(args, R"({"file":"TABLES","key":"T1","attributes":["x"]})");
    EXPECT_EQ(result.exitCode, 2) << args[0] << " " << args[1];
    EXPECT_THAT(result.err, StartsWith(message)) << args[0] << " " << args[1];
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(WhatIsThere(place()), nothing) << args[0] << " " << args[1];
  }
  if (place().Kind() == StoreKind::kSqlite) std::filesystem::remove(db_);
  ASSERT_EQ(RunTalbreno(scratch_.Folder(), {"db", "create", db_}).exitCode, 0);
  EXPECT_EQ(Run({"db", "export"}).exitCode, 0);
}

// The demo is made where it is asked for (a new file, an empty schema), billed and printed
// once; the second demo finds everything billed.
TEST_P(StoresRunTest, TheDemoIsMadeThenPrintedOnce) {
  const std::vector<std::string> demo = {"demo", "--db", db_, "--output", "demo.pdf"};
  const CommandResult first = RunTalbreno(scratch_.Folder(), demo);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_THAT(first.err, HasSubstr("making the demo database"));
  EXPECT_THAT(first.out, StartsWith("Printed 12 statements ("));
  const CommandResult second = RunTalbreno(scratch_.Folder(), demo);
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_THAT(second.err, HasSubstr("are billed already"));
}

// The same month run on both stores prints the same paper and leaves the same items, and a
// store copied to the other kind and back exports the same lines.
TEST(StoresAgreeTest, TheSameRunPrintsTheSameOnBothStoresAndACopyComesBackTheSame) {
  if (TestServer().empty()) GTEST_SKIP() << kNoServer;
  Scratch scratch;
  StorePlace file(StoreKind::kSqlite);
  StorePlace server(StoreKind::kPostgres);
  server::BuildDemoDatabase(*file.Open(), {});
  const std::string copied = (scratch / "copied.db").string();
  ASSERT_EQ(
      RunTalbreno(scratch.Folder(), {"db", "copy", file.Location(), server.Location()}).exitCode,
      0);
  std::map<std::string, std::string> printed;
  for (const StorePlace* place : {&file, &server}) {
    const std::string output = place == &file ? "file.txt" : "server.txt";
    const CommandResult result =
        RunTalbreno(scratch.Folder(), {"print", "--db", place->Location(), "--period", "200206",
                                       "--entity", "55", "--fund", "CRAMNE", "--fund", "MSA55",
                                       "--printer", "MATRIC", "--output", output});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    printed[output] = ReadAll(scratch / output);
  }
  EXPECT_EQ(printed["file.txt"], printed["server.txt"]);
  const auto exported = [&](const std::string& db) {
    return RunTalbreno(scratch.Folder(), {"db", "export", "--db", db}).out;
  };
  EXPECT_EQ(exported(file.Location()), exported(server.Location()));
  ASSERT_EQ(RunTalbreno(scratch.Folder(), {"db", "copy", server.Location(), copied}).exitCode, 0);
  EXPECT_EQ(exported(copied), exported(server.Location()));
}

}  // namespace
}  // namespace talbreno::testing
