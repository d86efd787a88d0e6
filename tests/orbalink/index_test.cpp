#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include "orbalink/Indexes.h"
#include "orbalink/Orbalink.h"
#include "tests/orbalink/Helpers.h"
#include "tests/support/BothStores.h"

namespace orbalink {
namespace {

using namespace orbalink::testing;
using Entry = std::tuple<long, std::string, std::string>;  // attribute, value, key

// What the index tables hold, read straight from the database file.
std::set<Entry> Entries(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT attribute, value, key FROM entries", -1, &statement, nullptr);
  std::set<Entry> entries;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const auto* value = static_cast<const char*>(sqlite3_column_blob(statement, 1));
    entries.emplace(sqlite3_column_int64(statement, 0),
                    std::string(value ? value : "", sqlite3_column_bytes(statement, 1)),
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return entries;
}

class IndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_->CreateFile("F");
    file_ = store_->OpenFile("F");
  }

  TempDir dir_;
  std::string path_ = dir_.File("base.db");
  std::shared_ptr<Store> store_ = Open(path_);
  std::shared_ptr<talbreno::File> file_;
};

TEST_F(IndexTest, DeclaringAnIndexBuildsItFromTheItemsThere) {
  file_->Write("K1",
               "a\xFE"
               "x\xFDy");
  file_->Write("K2", "b");
  store_->DefineField("F", "TAGS", Field{2, Justification::kLeft, true});
  EXPECT_EQ(Entries(path_), (std::set<Entry>{{2, "x", "K1"}, {2, "y", "K1"}, {2, "", "K2"}}));
  EXPECT_EQ(SelectKeys(*store_, "SSELECT F WITH TAGS = \"\"", "F"), std::vector<std::string>{"K2"});
  store_->DefineField("F", "TAGS", Field{2, Justification::kLeft, false});
  EXPECT_EQ(Entries(path_), std::set<Entry>{}) << "an index no longer declared is dropped";
}

TEST_F(IndexTest, WritesAndDeletesKeepEntriesExact) {
  store_->DefineField("F", "CODE", Field{1, Justification::kLeft, true});
  store_->DefineField("F", "CODE2", Field{1, Justification::kLeft, true});
  file_->Write("K1", "A");
  file_->Write("K2",
               "A\xFD"
               "B\xFD"
               "A");
  file_->Write("K1", "C");
  EXPECT_EQ(Entries(path_), (std::set<Entry>{{1, "C", "K1"}, {1, "A", "K2"}, {1, "B", "K2"}}));
  file_->Write("K2",
               "B\xFD"
               "A\xFE"
               "other attribute");
  EXPECT_EQ(Entries(path_), (std::set<Entry>{{1, "C", "K1"}, {1, "A", "K2"}, {1, "B", "K2"}}))
      << "a rewrite that changes only unindexed attributes keeps the entries";
  file_->Delete("K2");
  file_->Delete("ABSENT");
  EXPECT_EQ(Entries(path_), (std::set<Entry>{{1, "C", "K1"}}));
  store_->OpenFile("DICT F")->Delete("CODE2");
  EXPECT_EQ(Entries(path_), (std::set<Entry>{{1, "C", "K1"}})) << "still declared by another field";
}

TEST_F(IndexTest, AnUndoneTransactionLeavesItemsAndEntriesAsTheyWere) {
  store_->DefineField("F", "CODE", Field{1, Justification::kLeft, true});
  file_->Write("K1", "A");
  const std::set<Entry> before = Entries(path_);
  EXPECT_THROW(store_->InTransaction([&] {
    file_->Write("K1", "B");
    file_->Write("K2", "B");
    file_->Delete("K1");
    store_->DefineField("F", "OTHER", Field{3, Justification::kLeft, true});
    throw std::runtime_error("stop");
  }),
               std::runtime_error);
  EXPECT_EQ(Entries(path_), before);
  EXPECT_EQ(file_->Read("K1")->Value(), "A");
  EXPECT_EQ(SelectKeys(*store_, "SSELECT F WITH CODE = \"A\"", "F"),
            std::vector<std::string>{"K1"});
  EXPECT_EQ(SelectKeys(*store_, "SSELECT F WITH CODE = \"B\"", "F"), std::vector<std::string>{});
}

// A write is its item and its entries together. Inside a program's transaction it has no
// savepoint of its own, so one that fails after its item was written must keep the
// transaction from committing the half.
TEST_F(IndexTest, AWriteFailingHalfWayIsNeverKeptEvenWhenTheErrorIsCaught) {
  store_->DefineField("F", "CODE", Field{1, Justification::kLeft, true});
  file_->Write("K1", "A");
  sqlite3* db = nullptr;
  sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  for (const char* change : {"INSERT", "UPDATE"}) {
    const std::string trigger = std::string("CREATE TRIGGER refuse") + change + " BEFORE " +
                                change +
                                " ON entries WHEN CAST(NEW.value AS TEXT) = 'BAD' "
                                "BEGIN SELECT RAISE(ABORT, 'entry refused'); END";
    ASSERT_EQ(sqlite3_exec(db, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  sqlite3_close(db);
  const std::set<Entry> before = Entries(path_);
  auto writeBadSwallowingTheError = [&] {
    EXPECT_EQ(ErrorOf([&] { file_->Write("K1", "BAD"); }), talbreno::kErrStorage);
  };

  writeBadSwallowingTheError();
  std::string message;
  EXPECT_EQ(ErrorOf(
                [&] {
                  store_->InTransaction([&] {
                    file_->Write("K2", "Z");
                    writeBadSwallowingTheError();
                  });
                },
                &message),
            talbreno::kErrStorage);
  EXPECT_NE(message.find("failed half-way"), std::string::npos) << message;
  EXPECT_EQ(file_->Read("K1")->Value(), "A");
  EXPECT_EQ(ErrorOf([&] { file_->Read("K2"); }), talbreno::kErrNotFound);
  EXPECT_EQ(Entries(path_), before);

  // Only the innermost transaction is spoiled: the one around it may go on and commit.
  store_->InTransaction([&] {
    EXPECT_EQ(ErrorOf([&] { store_->InTransaction(writeBadSwallowingTheError); }),
              talbreno::kErrStorage);
    file_->Write("K3", "C");
  });
  EXPECT_EQ(file_->Read("K1")->Value(), "A");
  EXPECT_EQ(Entries(path_), (std::set<Entry>{{1, "A", "K1"}, {1, "C", "K3"}}));
}

// Which attributes are indexed is remembered inside a transaction; an index declared in a
// part that is then undone must not go on being kept.
TEST_F(IndexTest, AnUndoneIndexDeclarationIsForgotten) {
  store_->InTransaction([&] {
    EXPECT_THROW(store_->InTransaction([&] {
      store_->DefineField("F", "OTHER", Field{2, Justification::kLeft, true});
      file_->Write("K1", "A\xFEx");
      throw std::runtime_error("undo");
    }),
                 std::runtime_error);
    file_->Write("K2", "B\xFEy");
  });
  EXPECT_EQ(Entries(path_), std::set<Entry>{});
  EXPECT_EQ(file_->Read("K2")->Value(), "B\xFEy");
}

TEST_F(IndexTest, MalformedDefinitionsAreRefusedAndWriteNothing) {
  std::string message;
  EXPECT_EQ(ErrorOf(
                [&] {
                  store_->OpenFile("DICT F")->Write("BAD",
                                                    "A\xFE"
                                                    "x1");
                },
                &message),
            talbreno::kErrBadName);
  EXPECT_NE(message.find("DICT F item \"BAD\": attribute 2 \"x1\""), std::string::npos) << message;
  EXPECT_EQ(ErrorOf([&] {
              store_->OpenFile("DICT F")->Write("BAD",
                                                "A\xFE"
                                                "1\xFE\xFE\xFE\xFE\xFE\xFE\xFE"
                                                "C");
            }),
            talbreno::kErrBadName);
  EXPECT_EQ(ErrorOf([&] { store_->OpenFile("DICT F")->Read("BAD"); }), talbreno::kErrNotFound);
}

// A selection test as the reference below evaluates it: attribute, operator, quoted value.
struct ModelTest {
  long attribute;
  std::string op;
  std::string value;
};

// The values a test looks at: the key for attribute 0, else the attribute's values (an
// empty or missing attribute is one empty value).
std::vector<std::string> ModelValues(const std::string& key, const std::string& body,
                                     long attribute) {
  if (attribute == 0) return {key};
  std::string text;
  std::size_t start = 0;
  for (long a = 1; a <= attribute; ++a) {
    const std::size_t end = std::min(body.find('\xFE', start), body.size());
    if (a == attribute) text = start <= body.size() ? body.substr(start, end - start) : "";
    start = end + 1;
  }
  std::vector<std::string> values;
  std::size_t from = 0;
  while (true) {
    const std::size_t mark = text.find('\xFD', from);
    values.push_back(
        text.substr(from, mark == std::string::npos ? std::string::npos : mark - from));
    if (mark == std::string::npos) break;
    from = mark + 1;
  }
  return values;
}

// One value against one test, written from the language's description alone: text order,
// "]" closing an = or # value makes it a prefix.
bool ModelMeets(const std::string& v, const ModelTest& test) {
  const bool prefix = (test.op == "=" || test.op == "#") && test.value.ends_with(']');
  const std::string value = prefix ? test.value.substr(0, test.value.size() - 1) : test.value;
  const bool equal = prefix ? v.starts_with(value) : v == value;
  if (test.op == "=") return equal;
  if (test.op == "#") return !equal;
  const int order = v.compare(value);
  if (test.op == "<") return order < 0;
  if (test.op == "<=") return order <= 0;
  if (test.op == ">") return order > 0;
  return order >= 0;
}

// A brute-force reference for the selection: every item, every test, AND before OR.
std::vector<std::string> ModelSelect(const std::map<std::string, std::string>& items,
                                     const std::vector<ModelTest>& tests,
                                     const std::vector<bool>& andWithNext) {
  std::vector<std::string> keys;
  for (const auto& [key, body] : items) {
    bool any = false;
    bool all = true;
    for (std::size_t t = 0; t < tests.size(); ++t) {
      bool meets = false;
      for (const std::string& v : ModelValues(key, body, tests[t].attribute)) {
        meets = meets || ModelMeets(v, tests[t]);
      }
      all = all && meets;
      if (t + 1 == tests.size() || !andWithNext[t]) {
        any = any || all;
        all = true;
      }
    }
    if (any) keys.push_back(key);
  }
  return keys;
}

// Letters no server compresses into an index entry: a value of them longer than an entry
// holds stays longer.
std::string Letters(std::size_t length, unsigned seed) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    seed = seed * 1103515245u + 12345u;
    text += static_cast<char>('a' + (seed >> 16) % 26);
  }
  return text;
}

// The planner's choices must never change what is selected: the same random sentences on
// an indexed file and on a plain copy give the keys a brute-force reference gives. Among the
// values, some are longer than an index entry holds, alike or not in the part it holds.
class IndexModelTest : public talbreno::testing::BothStoresTest {};
TALBRENO_ON_BOTH_STORES(IndexModelTest);

TEST_P(IndexModelTest, IndexedAndPlainFilesSelectWhatTheReferenceSelects) {
  auto store = place().Open();
  store->CreateFile("PLAIN");
  store->CreateFile("INDEXED");
  for (long attribute : {1, 2}) {
    store->DefineField("INDEXED", "A" + std::to_string(attribute),
                       Field{attribute, Justification::kLeft, true});
  }
  std::map<std::string, std::string> model;
  const std::string longer = Letters(3000, 11);
  const std::string values[] = {
      "", "a", "ab", "b", "ba", "c", longer, longer + "a", longer.substr(0, kIndexedBytes) + "b"};
  const auto count = static_cast<unsigned>(std::size(values));
  unsigned seed = 7;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int i = 0; i < 60; ++i) {
    std::string body = values[next(count)] + "\xFE" + values[next(count)];
    if (next(3) == 0) body += "\xFD" + values[next(count)];
    const std::string key = "K" + std::to_string(next(40));
    store->OpenFile("PLAIN")->Write(key, body);
    store->OpenFile("INDEXED")->Write(key, body);
    model[key] = body;
    if (next(5) == 0) {
      store->OpenFile("PLAIN")->Delete(key);
      store->OpenFile("INDEXED")->Delete(key);
      model.erase(key);
    }
  }
  const char* ops[] = {"=", "#", "<", "<=", ">", ">="};
  for (int i = 0; i < 200; ++i) {
    std::string criteria;
    std::vector<ModelTest> tests;
    std::vector<bool> andWithNext;
    for (unsigned n = 0, count = 1 + next(3); n < count; ++n) {
      if (n > 0) {
        const bool conjunction = next(2) != 0;
        andWithNext.push_back(conjunction);
        criteria += conjunction ? " AND " : " OR ";
      }
      std::string value = values[next(count)];
      if (next(4) == 0) value += "]";
      const ModelTest test{static_cast<long>(next(3)), ops[next(6)], value};
      tests.push_back(test);
      criteria += "WITH " + std::to_string(test.attribute) + " " + test.op + " \"" + value + "\"";
    }
    andWithNext.push_back(false);
    const std::vector<std::string> expected = ModelSelect(model, tests, andWithNext);
    EXPECT_EQ(SelectKeys(*store, "SSELECT INDEXED " + criteria, "INDEXED"), expected) << criteria;
    EXPECT_EQ(SelectKeys(*store, "SSELECT PLAIN " + criteria, "PLAIN"), expected) << criteria;
  }
}

}  // namespace
}  // namespace orbalink
