#include <gtest/gtest.h>

#include <filesystem>

#include "data/DbError.h"
#include "data/DynamicArray.h"
#include "orbalink/Orbalink.h"
#include "tests/faults/FaultFixture.h"
#include "tests/faults/FaultVfs.h"
#include "tests/platform/Scratch.h"

// A commit whose log reached the disk but whose sync failed: whether the change is kept is
// decided later, by what happens to the log next. The store cannot say that nothing was kept.
namespace talbreno::testing {
namespace {

std::shared_ptr<orbalink::Store> OpenWithProgram(const std::filesystem::path& path) {
  auto store = orbalink::Open(path.string());
  store->RegisterProgram(
      "WRITE", [](orbalink::Store& s, const std::vector<std::string>&, std::vector<std::string>&) {
        s.OpenFile("F")->Write("K", "billed");
      });
  return store;
}

// A write kept, then the program. The session's first write gives its closing checkpoint
// something to copy: a checkpoint with nothing to copy writes nothing, and ends the log.
void RunProgram(orbalink::Store& store) {
  store.OpenFile("F")->Write("EARLIER", "kept");
  DynamicArray request;
  request.SetValue(1, "P");
  request.SetValue(2, "WRITE");
  std::int32_t status = 0;
  store.Execute(request.Value(), "", status);
}

bool Kept(const std::filesystem::path& path) {
  InstallFaultVfs({FaultMode::kCount, 0});
  try {
    orbalink::Open(path.string())->OpenFile("F")->Read("K");
    return true;
  } catch (const DbError& missing) {
    if (missing.Number() != kErrNotFound) throw;
    return false;
  }
}

TEST(CommitUnderFaultTest, ACommitWhoseSyncFailsMayBeKeptOrNotAndSaysSo) {
  Scratch scratch;
  const std::filesystem::path pristine = scratch / "pristine.db";
  orbalink::Open(pristine.string())->CreateFile("F");
  // Where the commit's sync falls among the program's writes.
  std::filesystem::copy_file(pristine, scratch / "count.db");
  InstallFaultVfs({FaultMode::kCount, 0});
  RunProgram(*OpenWithProgram(scratch / "count.db"));
  std::vector<std::string> writes;
  for (long n = 1; n <= WritesSoFar(); ++n) writes.push_back(WriteKind(n));
  long sync = ClosingCheckpoint(writes) - 1;
  while (sync > 0 && writes[sync - 1] != "sync of the log") --sync;
  ASSERT_GT(sync, 2) << "the commit's sync comes after the log's header and the change";

  struct Case {
    FaultMode mode;
    bool laterWrite;  // another write of the session after the failed commit
    bool kept;
  };
  // Every write failing from the sync on: the closing checkpoint fails too, and the log keeps
  // the whole change, found when the store is next opened. The sync failing alone: the
  // session's next write goes over it.
  for (const Case& c :
       {Case{FaultMode::kFailFromOn, false, true}, Case{FaultMode::kFailOnce, true, false}}) {
    SCOPED_TRACE(c.kept ? "kept" : "not kept");
    const std::filesystem::path path = scratch / (c.kept ? "kept.db" : "lost.db");
    std::filesystem::copy_file(pristine, path);
    {
      InstallFaultVfs({c.mode, sync});
      const auto store = OpenWithProgram(path);
      try {
        RunProgram(*store);
        ADD_FAILURE() << "the commit did not fail";
      } catch (const DbError& failure) {
        EXPECT_EQ(failure.Number(), kErrCommitUnknown);
        EXPECT_NE(std::string(failure.what()).find("ran, but keeping what it wrote failed"),
                  std::string::npos)
            << failure.what();
        EXPECT_NE(std::string(failure.what()).find("may have been kept or not"), std::string::npos)
            << failure.what();
      }
      if (c.laterWrite) store->OpenFile("F")->Write("OTHER", "x");
    }
    EXPECT_EQ(Kept(path), c.kept);
  }
}

}  // namespace
}  // namespace talbreno::testing
