/*
 * Puts a counting, failing layer between SQLite and its default file layer. InstallFaultVfs
 * registers a table whose Open wraps each real file in a ShimFile. Only the write, truncate and
 * sync entries of kMethods go through Counted before they reach the real file. Counted numbers
 * each such operation from 1 in the one process-wide State, and the plan decides whether that
 * number fails, raises a signal or passes. WritesSoFar and WriteKind read that record back, and
 * ParseFaultPlan builds a plan from text.
 */
#include "tests/faults/FaultVfs.h"

#include <sqlite3.h>

#include <csignal>
#include <stdexcept>
#include <vector>

namespace talbreno::testing {
namespace {

// Each file opened through the shim: SQLite's own file follows this header in the same block.
struct ShimFile {
  // Comes first, so the sqlite3_file pointer SQLite passes to each method is also the ShimFile's
  // address, which the casts in Real and Counted rely on.
  sqlite3_file base;
  // Points into the same block, just past this header, where the real layer keeps its file; Open
  // sets it.
  sqlite3_file* real;
  const char* role;
};

struct State {
  // The default layer found at the first install; while it is null, no shim has been registered
  // yet.
  sqlite3_vfs* real = nullptr;
  sqlite3_vfs shim{};
  FaultPlan plan;
  std::vector<std::string> kinds;  // one per counted operation, in order
};

// A function-local static, built on first use, so every file and connection of the process shares
// this one State.
State& Shim() {
  static State state;
  return state;
}

sqlite3_file* Real(sqlite3_file* file) {
  return reinterpret_cast<ShimFile*>(file)->real;
}

// Counts one operation; true when it must fail. A kill happens here, before the operation.
bool Counted(sqlite3_file* file, const char* what) {
  State& state = Shim();
  state.kinds.push_back(std::string(what) + " of the " + reinterpret_cast<ShimFile*>(file)->role);
  // The count includes this operation, so the first is 1, as in FaultPlan::at. With fail:3 only
  // the third call fails; with fail-from:3 the third and every later one fail.
  const long n = static_cast<long>(state.kinds.size());
  switch (state.plan.mode) {
    case FaultMode::kCount:
      return false;
    case FaultMode::kFailOnce:
      return n == state.plan.at;
    case FaultMode::kFailFromOn:
      return n >= state.plan.at;
    case FaultMode::kKill:
      // SIGKILL cannot be caught, so the process ends here and this operation never reaches the
      // file.
      if (n == state.plan.at) std::raise(SIGKILL);
      return false;
    case FaultMode::kSignal:
      // If a handler catches the signal and returns, the operation goes ahead without failing.
      if (n == state.plan.at) std::raise(state.plan.signal);
      return false;
    case FaultMode::kSignalTwice:
      if (n == state.plan.at) {
        std::raise(state.plan.signal);
        std::raise(state.plan.signal);
      }
      return false;
  }
  return false;
}

int Close(sqlite3_file* file) {
  return Real(file)->pMethods->xClose(Real(file));
}
// Reads, sizes, locks, shared memory and fetches pass straight to the real file and are not
// counted.
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  // A failed write leaves the real file untouched and gives SQLite the error code of a real write
  // failure.
  if (Counted(file, "write")) return SQLITE_IOERR_WRITE;
  return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  if (Counted(file, "truncate")) return SQLITE_IOERR_TRUNCATE;
  return Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) {
  if (Counted(file, "sync")) return SQLITE_IOERR_FSYNC;
  return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
  return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) {
  return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
  return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
  return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* argument) {
  return Real(file)->pMethods->xFileControl(Real(file), op, argument);
}
int SectorSize(sqlite3_file* file) {
  return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
  return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
  return Real(file)->pMethods->xShmMap(Real(file), page, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) {
  Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
  return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  return Real(file)->pMethods->xFetch(Real(file), offset, amount, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

// Version 3 includes the shared-memory and fetch entries; each one forwards to the real file's own
// method.
const sqlite3_io_methods kMethods = {
    .iVersion = 3,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = ShmMap,
    .xShmLock = ShmLock,
    .xShmBarrier = ShmBarrier,
    .xShmUnmap = ShmUnmap,
    .xFetch = Fetch,
    .xUnfetch = Unfetch,
};

// Checked in this order, so a file flagged as the main database is named "database" whatever other
// flags it has; every unlisted kind is a temporary file.
const char* Role(int flags) {
  if ((flags & SQLITE_OPEN_MAIN_DB) != 0) return "database";
  if ((flags & SQLITE_OPEN_WAL) != 0) return "log";
  if ((flags & SQLITE_OPEN_MAIN_JOURNAL) != 0) return "journal";
  return "temporary file";
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* shim = reinterpret_cast<ShimFile*>(file);
  // SQLite allocates szOsFile bytes for each file, which InstallFaultVfs set to this header plus
  // the real layer's size, so the real file fits right after the header.
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  shim->role = Role(flags);
  sqlite3_vfs* real = Shim().real;
  const int code = real->xOpen(real, name, shim->real, flags, outFlags);
  // SQLite calls xClose on a file whose methods are set, and only then.
  shim->base.pMethods = shim->real->pMethods != nullptr ? &kMethods : nullptr;
  return code;
}

// The rest of the file layer is SQLite's own.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  return Shim().real->xDelete(Shim().real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return Shim().real->xAccess(Shim().real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return Shim().real->xFullPathname(Shim().real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
  return Shim().real->xDlOpen(Shim().real, name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
  Shim().real->xDlError(Shim().real, size, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return Shim().real->xDlSym(Shim().real, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
  Shim().real->xDlClose(Shim().real, handle);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
  return Shim().real->xRandomness(Shim().real, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
  return Shim().real->xSleep(Shim().real, microseconds);
}
int CurrentTime(sqlite3_vfs*, double* out) {
  return Shim().real->xCurrentTime(Shim().real, out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
  return Shim().real->xGetLastError(Shim().real, size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return Shim().real->xCurrentTimeInt64(Shim().real, out);
}

// Accepts only a whole positive number. "3" passes. "" leaves n at 0, and "0" also fails the n < 1
// test. In "3x", one character of two is used. Each of these throws with the whole plan in its
// message.
long Number(const std::string& text, const std::string& plan) {
  std::size_t used = 0;
  long n = 0;
  try {
    n = std::stol(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || n < 1) throw std::invalid_argument("bad fault plan \"" + plan + "\"");
  return n;
}

}  // namespace

void InstallFaultVfs(const FaultPlan& plan) {
  State& state = Shim();
  state.plan = plan;
  state.kinds.clear();
  // Later installs only replace the plan and clear the count, because the shim is already
  // registered and the default.
  if (state.real != nullptr) return;
  sqlite3_initialize();
  state.real = sqlite3_vfs_find(nullptr);
  sqlite3_vfs& shim = state.shim;
  shim.iVersion = 2;
  // Gives Open room for the header and the real file together.
  shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + state.real->szOsFile;
  shim.mxPathname = state.real->mxPathname;
  shim.zName = "talbreno-faults";
  shim.xOpen = Open;
  shim.xDelete = Delete;
  shim.xAccess = Access;
  shim.xFullPathname = FullPathname;
  shim.xDlOpen = DlOpen;
  shim.xDlError = DlError;
  shim.xDlSym = DlSym;
  shim.xDlClose = DlClose;
  shim.xRandomness = Randomness;
  shim.xSleep = Sleep;
  shim.xCurrentTime = CurrentTime;
  shim.xGetLastError = GetLastError;
  shim.xCurrentTimeInt64 = CurrentTimeInt64;
  // The 1 makes the shim the default, so connections that name no layer use it.
  sqlite3_vfs_register(&shim, 1);
}

long WritesSoFar() {
  return static_cast<long>(Shim().kinds.size());
}

std::string WriteKind(long at) {
  const std::vector<std::string>& kinds = Shim().kinds;
  // WriteKind(1) is kinds[0]. Zero, negative numbers and numbers past the count give an empty
  // string.
  return at >= 1 && at <= static_cast<long>(kinds.size()) ? kinds[at - 1] : std::string();
}

FaultPlan ParseFaultPlan(const std::string& text) {
  if (text == "count") return {FaultMode::kCount, 0};
  const std::size_t colon = text.find(':');
  const std::string mode = text.substr(0, colon);
  // Without a colon, at is empty and Number rejects it, so "fail" alone throws; "kill:5" gives
  // mode "kill" and at 5.
  const std::string at = colon == std::string::npos ? "" : text.substr(colon + 1);
  if (mode == "fail") return {FaultMode::kFailOnce, Number(at, text)};
  if (mode == "fail-from") return {FaultMode::kFailFromOn, Number(at, text)};
  if (mode == "kill") return {FaultMode::kKill, Number(at, text)};
  if (mode == "interrupt") return {FaultMode::kSignal, Number(at, text), SIGINT};
  if (mode == "terminate") return {FaultMode::kSignal, Number(at, text), SIGTERM};
  if (mode == "interrupt-twice") return {FaultMode::kSignalTwice, Number(at, text), SIGINT};
  throw std::invalid_argument("bad fault plan \"" + text + "\"");
}

}  // namespace talbreno::testing
