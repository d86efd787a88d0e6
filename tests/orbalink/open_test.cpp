#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "orbalink/Orbalink.h"
#include "orbalink/StoreMark.h"
#include "tests/orbalink/Helpers.h"

namespace orbalink {
namespace {

using namespace orbalink::testing;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs sql on the file with SQLite directly, as another application would.
void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(code, SQLITE_OK) << message;
}

// The application id in the file's header, read the way any program reads it.
std::uint32_t ApplicationId(const std::string& path) {
  const std::string header = Bytes(path);
  std::uint32_t id = 0;
  for (std::size_t i = 68; i < 72 && i < header.size(); ++i) {
    id = id << 8 | static_cast<unsigned char>(header[i]);
  }
  return id;
}

TEST(OpenTest, AFileThatIsNotAStoreIsRefusedAndLeftByteForByte) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"another application's SQLite file",
       [](const std::string& path) {
         RunSql(path,
                "PRAGMA journal_mode = DELETE; CREATE TABLE notes(text); "
                "INSERT INTO notes VALUES ('kept');");
       }},
      {"a SQLite file in WAL mode",
       [](const std::string& path) {
         RunSql(path, "PRAGMA journal_mode = WAL; CREATE TABLE notes(text);");
       }},
      {"a SQLite file with the store's tables and another application id",
       [](const std::string& path) {
         RunSql(path,
                "PRAGMA application_id = 1234; CREATE TABLE files(id); CREATE TABLE items(x); "
                "CREATE TABLE indexes(x); CREATE TABLE entries(x);");
       }},
      {"a SQLite file with no table at all",
       [](const std::string& path) { RunSql(path, "PRAGMA user_version = 7;"); }},
      {"a text file", [](const std::string& path) { std::ofstream(path) << "name;amount\n"; }},
      {"a file shorter than a SQLite header",
       [](const std::string& path) { std::ofstream(path) << "SQLite format 3"; }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    TempDir dir;
    const std::string path = dir.File("other.db");
    test.make(path);
    const std::string before = Bytes(path);
    const std::vector<std::string> files = dir.Names();

    std::string message;
    EXPECT_EQ(ErrorOf([&] { Open(path); }, &message), talbreno::kErrNotADatabase);
    EXPECT_NE(message.find("'" + path + "' is not a Talbreno database"), std::string::npos)
        << message;
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(dir.Names(), files) << "no -wal, -shm or journal made beside it";
  }
}

TEST(OpenTest, AMissingOrEmptyFileBecomesAMarkedStore) {
  TempDir dir;
  const std::string missing = dir.File("new.db");
  const std::string empty = dir.File("empty.db");
  std::ofstream(empty).close();
  for (const std::string& path : {missing, empty}) {
    Open(path)->CreateFile("TEMPO");
    EXPECT_EQ(ApplicationId(path), kApplicationId) << path;
    EXPECT_TRUE(Open(path)->HasFile("TEMPO")) << path;
  }
}

// Stores made before they were marked carry no application id; their tables recognise them,
// and the first opening marks them.
TEST(OpenTest, AStoreMadeBeforeMarkingOpensAndIsMarked) {
  TempDir dir;
  const std::string path = dir.File("old.db");
  {
    auto store = Open(path);
    store->CreateFile("TEMPO");
    store->OpenFile("TEMPO")->Write("K", "kept");
  }
  RunSql(path, "PRAGMA application_id = 0;");
  ASSERT_EQ(ApplicationId(path), 0u);

  EXPECT_EQ(Open(path)->OpenFile("TEMPO")->Read("K")->Value(), "kept");
  EXPECT_EQ(ApplicationId(path), kApplicationId);
}

// A message shows a server's address without its secrets, read the way libpq reads them: the
// password after the login (which may hold "?" or ":"), and the parameters password and
// sslpassword wherever they are, their names percent-encoded or not.
TEST(OpenTest, AServersAddressIsShownWithoutItsSecrets) {
  const std::pair<std::string, std::string> cases[] = {
      {"postgresql://clerk1:s3cret@dbserver/dept", "postgresql://clerk1@dbserver/dept"},
      {"postgres://clerk1:a?b:c@dbserver:5433/dept?sslmode=require",
       "postgres://clerk1@dbserver:5433/dept?sslmode=require"},
      {"postgresql://clerk1@dbserver/dept?password=s3cret", "postgresql://clerk1@dbserver/dept"},
      {"postgresql://dbserver/dept?password=s3cret&sslmode=require&sslpassword=s3cret",
       "postgresql://dbserver/dept?sslmode=require"},
      {"postgresql:///dept?host=/run/postgresql&pass%77ord=s3cret&password=s3cret&user=clerk1",
       "postgresql:///dept?host=/run/postgresql&user=clerk1"},
      {"postgresql://clerk1@dbserver/dept", "postgresql://clerk1@dbserver/dept"},
      {"dept.db", "dept.db"},
      {"folder:with@signs/dept.db?password=x", "folder:with@signs/dept.db?password=x"},
  };
  for (const auto& [address, shown] : cases) EXPECT_EQ(ShownName(address), shown) << address;
}

}  // namespace
}  // namespace orbalink
