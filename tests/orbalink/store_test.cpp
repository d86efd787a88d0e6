#include "orbalink/Orbalink.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "data/DbError.h"
#include "orbalink/Names.h"
#include "tests/orbalink/Helpers.h"
#include "tests/support/BothStores.h"

namespace orbalink {
namespace {

using talbreno::DbError;
using testing::ErrorOf;

class StoreTest : public talbreno::testing::BothStoresTest {};
TALBRENO_ON_BOTH_STORES(StoreTest);

TEST_P(StoreTest, KeepsItemsAcrossAReopen) {
  const std::string body =
      "Régie\xFE"
      "Caisse\xFD"
      "12,50\xFC"
      "x";
  {
    auto store = place().Open();
    store->CreateFile("TEMPO");
    auto record = store->OpenFile("TEMPO")->ReadForUpdate("REQUETEFACTURORGUSER1");
    record->SetValue(body);
    record->DBWrite();
  }
  auto store = place().Open();
  EXPECT_EQ(store->OpenFile("TEMPO")->Read("REQUETEFACTURORGUSER1")->Value(), body);
  EXPECT_TRUE(store->HasFile("DICT TEMPO"));
  EXPECT_EQ(store->FileNames(), (std::vector<std::string>{"DICT TEMPO", "TEMPO"}));
}

TEST_P(StoreTest, MissingItemsAndFiles) {
  auto store = place().Open();
  store->CreateFile("TEMPO");
  auto tempo = store->OpenFile("TEMPO");
  EXPECT_EQ(ErrorOf([&] { tempo->Read("ABSENT"); }), 0x8004000Bu);
  EXPECT_EQ(talbreno::kErrNotFound, 0x8004000Bu);
  EXPECT_EQ(ErrorOf([&] { store->OpenFile("NOWHERE"); }), talbreno::kErrNoSuchFile);
  try {
    store->OpenFile("NOWHERE");
  } catch (const DbError& error) {
    EXPECT_NE(std::string(error.what()).find("NOWHERE"), std::string::npos);
  }
  EXPECT_NO_THROW(tempo->Delete("ABSENT"));
}

TEST_P(StoreTest, ReadForUpdateOfNewKeyThenWriteThenDelete) {
  auto store = place().Open();
  store->CreateFile("TEMPO");
  store->CreateFile("TEMPO");  // a second creation keeps what is there
  auto tempo = store->OpenFile("TEMPO");
  auto record = tempo->ReadForUpdate("K");
  EXPECT_EQ(record->Value(), "");
  EXPECT_EQ(record->Key(), "K");
  record->SetValue(1, "a|b");
  record->DBWrite();
  EXPECT_EQ(tempo->Read("K")->Value(1), "a|b");
  EXPECT_EQ(tempo->ReadForUpdate("K")->Value(1), "a|b");

  auto read = tempo->Read("K");
  read->SetValue(2, "second");
  read->DBWrite();
  EXPECT_EQ(tempo->Read("K")->Value(2), "second") << "a read record writes back to its key";

  auto empty = tempo->ReadForUpdate("E");
  empty->DBWrite();
  EXPECT_EQ(tempo->Read("E")->Value(), "") << "an empty item exists";

  tempo->Delete("K");
  EXPECT_EQ(ErrorOf([&] { tempo->Read("K"); }), talbreno::kErrNotFound);
}

TEST_P(StoreTest, FilesDoNotShareKeys) {
  auto store = place().Open();
  store->CreateFile("A");
  store->CreateFile("B");
  store->OpenFile("A")->Write("K", "in A");
  EXPECT_EQ(ErrorOf([&] { store->OpenFile("B")->Read("K"); }), talbreno::kErrNotFound);
  EXPECT_EQ(store->OpenFile("A")->Read("K")->Value(), "in A");
}

TEST_P(StoreTest, RefusesBadNamesAndWritesNothing) {
  auto store = place().Open();
  store->CreateFile("TEMPO");
  auto tempo = store->OpenFile("TEMPO");
  for (const std::string& key : {std::string(),
                                 std::string("A\xFE"
                                             "B"),
                                 std::string("A\xFD"), std::string("\xFC")}) {
    EXPECT_EQ(ErrorOf([&] { tempo->Write(key, "x"); }), talbreno::kErrBadName);
    EXPECT_EQ(ErrorOf([&] { tempo->ReadForUpdate(key)->DBWrite(); }), talbreno::kErrBadName);
    EXPECT_EQ(ErrorOf([&] { tempo->Read(key); }), talbreno::kErrBadName);
    EXPECT_EQ(ErrorOf([&] { tempo->Delete(key); }), talbreno::kErrBadName);
    EXPECT_EQ(ErrorOf([&] { store->CreateFile(key); }), talbreno::kErrBadName);
    EXPECT_EQ(ErrorOf([&] { store->OpenFile(key); }), talbreno::kErrBadName);
  }
  EXPECT_EQ(store->FileNames(), (std::vector<std::string>{"DICT TEMPO", "TEMPO"}));
  EXPECT_EQ(ErrorOf([] { Open(""); }), talbreno::kErrBadName);
}

// A key is kept whole in the server's indexes, whose entries hold some 2,700 bytes: both
// stores take keys of up to kMaxKeyBytes bytes and refuse longer ones, written one by one or
// loaded, while a read of one only finds nothing.
TEST_P(StoreTest, TakesKeysUpToTheLimitBothStoresKeep) {
  auto store = place().Open();
  store->CreateFile("TEMPO");
  store->DefineField("TEMPO", "CODE", Field{1, Justification::kLeft, true});
  auto tempo = store->OpenFile("TEMPO");
  const std::string longest(kMaxKeyBytes, 'k');
  tempo->Write(longest, "x");
  EXPECT_EQ(tempo->Read(longest)->Value(), "x");
  const std::string longer = longest + "k";
  EXPECT_EQ(ErrorOf([&] { tempo->Write(longer, "x"); }), talbreno::kErrBadName);
  EXPECT_EQ(ErrorOf([&] {
              store->InTransaction([&] { store->OpenForLoading("TEMPO")->Load(longer, "x"); });
            }),
            talbreno::kErrBadName);
  EXPECT_EQ(ErrorOf([&] { tempo->Read(longer); }), talbreno::kErrNotFound);
  EXPECT_EQ(testing::SelectKeys(*store, "SSELECT TEMPO WITH CODE = \"x\"", "TEMPO"),
            std::vector<std::string>{longest});
}

TEST(StoreTest, UnopenablePathIsAClearError) {
  try {
    Open("/nonexistent-dir/sub/base.db");
    FAIL() << "opened an impossible path";
  } catch (const DbError& error) {
    EXPECT_NE(std::string(error.what())
                  .find("the database '/nonexistent-dir/sub/base.db' cannot be opened"),
              std::string::npos)
        << error.what();
  }
}

// Inside a transaction a store keeps the items it read or wrote, and reads ahead (a server's)
// or steps (SQLite's) in key order; none of it may ever answer other than the table would.
// Reads in key order (where reading ahead and stepping start), in key order by long strides,
// across two files in turn, backwards and at random, mixed with writes and deletes, against
// a plain map; then the same after the commit, from a new connection. The items are large
// enough that the transaction forgets what it knows several times over.
TEST_P(StoreTest, ReadsInsideATransactionAnswerWhatTheTableHolds) {
  auto store = place().Open();
  store->CreateFile("F");
  store->DefineField("F", "TAG", Field{2, Justification::kLeft, true});
  auto file = store->OpenFile("F");
  std::map<std::string, std::string> model;
  const std::string padding = "\xFE" + std::string(12000, 'p');
  for (int i = 0; i < 400; i += 2) {
    const std::string key = "K" + std::to_string(1000 + i);
    model[key] = "v" + std::to_string(i) + "\xFE" + std::to_string(i % 3) + padding;
    file->Write(key, model[key]);
  }
  unsigned seed = 11;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  auto check = [&](talbreno::File& on, const std::string& key) {
    const auto found = model.find(key);
    if (found == model.end()) {
      EXPECT_EQ(ErrorOf([&] { on.Read(key); }), talbreno::kErrNotFound) << key;
    } else {
      EXPECT_EQ(on.Read(key)->Value(), found->second) << key;
    }
  };
  store->CreateFile("G");
  auto other = store->OpenFile("G");
  other->Write("K1001", "in G");
  store->InTransaction([&] {
    for (int i = 0; i < 400; i += 37) check(*file, "K" + std::to_string(1000 + i));
    for (int i = 0; i < 400; ++i) {
      check(*file, "K" + std::to_string(1000 + i));
      if (i % 50 == 1) {
        EXPECT_EQ(other->Read("K1001")->Value(), "in G");
      }
    }
    for (int step = 0; step < 600; ++step) {
      const std::string key = "K" + std::to_string(1000 + next(420));
      switch (next(4)) {
        case 0:
          model[key] = "w" + std::to_string(step) + "\xFE" + std::to_string(step % 3) + padding;
          file->Write(key, model[key]);
          break;
        case 1:
          model.erase(key);
          file->Delete(key);
          break;
        default:
          check(*file, key);
      }
    }
    for (int i = 419; i >= 0; --i) check(*file, "K" + std::to_string(1000 + i));
  });
  auto again = place().Open()->OpenFile("F");
  for (int i = 0; i < 420; ++i) check(*again, "K" + std::to_string(1000 + i));
  std::vector<std::string> tagged;
  for (const auto& [key, body] : model) {
    if (body.substr(body.find('\xFE') + 1, 1) == "1") tagged.push_back(key);
  }
  EXPECT_EQ(testing::SelectKeys(*store, "SSELECT F WITH TAG = \"1\"", "F"), tagged);
}

// A server that cannot be reached is one error naming the server as the user wrote it, its
// password left out, and libpq's cause.
TEST(StoreTest, AnUnreachableServerIsAClearErrorWithoutThePassword) {
  const std::string cases[][2] = {
      {"postgresql://clerk@/dept?host=/nonexistent-dir",
       "postgresql://clerk@/dept?host=/nonexistent-dir"},
      {"postgresql://clerk:secret@/dept?host=/nonexistent-dir",
       "postgresql://clerk@/dept?host=/nonexistent-dir"},
      {"postgres:///dept?host=/nonexistent-dir&password=secret",
       "postgres:///dept?host=/nonexistent-dir"},
  };
  for (const auto& [address, shown] : cases) {
    std::string message;
    EXPECT_EQ(ErrorOf([&] { Open(address); }, &message), talbreno::kErrStorage) << address;
    EXPECT_EQ(message.rfind("cannot connect to the database server of '" + shown + "': ", 0), 0u)
        << message;
    EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    EXPECT_EQ(message.find("secret"), std::string::npos) << message;
  }
}

// A preview runs a whole print run undone: inside, the run sees its own writes; afterwards
// none is left, whether the work ended or failed, and an enclosing transaction keeps its own.
TEST_P(StoreTest, RunUndoneLeavesNothingOfItsWork) {
  auto store = place().Open();
  store->CreateFile("TEMPO");
  auto tempo = store->OpenFile("TEMPO");
  tempo->Write("KEPT", "before");

  std::string seenInside;
  RunUndone(*store, [&] {
    tempo->Write("NEW", "x");
    tempo->Write("KEPT", "changed");
    tempo->Delete("KEPT");
    tempo->Write("KEPT", "again");
    seenInside = tempo->Read("NEW")->Value() + tempo->Read("KEPT")->Value();
  });
  EXPECT_EQ(seenInside, "xagain");
  EXPECT_EQ(ErrorOf([&] { tempo->Read("NEW"); }), talbreno::kErrNotFound);
  EXPECT_EQ(tempo->Read("KEPT")->Value(), "before");

  EXPECT_THROW(RunUndone(*store,
                         [&] {
                           tempo->Write("NEW", "x");
                           throw std::runtime_error("the run failed");
                         }),
               std::runtime_error);
  EXPECT_EQ(ErrorOf([&] { tempo->Read("NEW"); }), talbreno::kErrNotFound);

  store->InTransaction([&] {
    tempo->Write("OUTER", "kept");
    RunUndone(*store, [&] { tempo->Write("INNER", "gone"); });
  });
  EXPECT_EQ(tempo->Read("OUTER")->Value(), "kept");
  EXPECT_EQ(ErrorOf([&] { tempo->Read("INNER"); }), talbreno::kErrNotFound);
}

// A run's login lock, once let go, is free for the next run at once, even one that waits for
// no other (a script's next command, a widget's next click): on a server too, where the
// session that held it ends some time after the client has gone.
TEST_P(StoreTest, ALoginLockLetGoIsFreeAtOnce) {
  const auto first = place().Open();
  const auto second = place().Open();
  constexpr std::chrono::milliseconds kNoWait{0};
  for (int round = 0; round < 20; ++round) {
    {
      const auto held = first->LockLogin("CLERK1", kNoWait, {});
      EXPECT_EQ(ErrorOf([&] { second->LockLogin("CLERK1", kNoWait, {}); }), talbreno::kErrStorage);
    }
    EXPECT_NO_THROW(second->LockLogin("CLERK1", kNoWait, {})) << "round " << round;
  }
}

}  // namespace
}  // namespace orbalink
