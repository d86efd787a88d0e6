#include "orbalink/SqlConnection.h"

#include "base/Translation.h"
#include "data/DbError.h"
#include "orbalink/Orbalink.h"

namespace orbalink::sql {

std::unique_ptr<Held> Connection::LockLogin(const std::string&, std::chrono::milliseconds,
                                            const std::function<void()>&) {
  return nullptr;
}

InUse Connection::Kept(Statements& kept, std::string_view sql,
                       std::unique_ptr<Statement> (Connection::*prepare)(std::string_view)) {
  auto found = kept.find(sql);
  if (found == kept.end()) found = kept.emplace(sql, (this->*prepare)(sql)).first;
  found->second->Reset();
  return InUse(*found->second);
}

InUse Connection::Prepared(std::string_view sql) {
  return Kept(statements_, sql, &Connection::Prepare);
}

InUse Connection::Scanned(std::string_view sql) {
  return Kept(scans_, sql, &Connection::PrepareScan);
}

InUse Connection::Deferred(std::string_view sql) {
  return Kept(deferred_, sql, &Connection::PrepareDeferred);
}

const std::optional<std::string>* Connection::KnownItem(std::int64_t file,
                                                        std::string_view key) const {
  if (spoiled_.empty()) return nullptr;
  const auto items = known_.find(file);
  return items == known_.end() ? nullptr : items->second.Find(key);
}

void Connection::Know(std::int64_t file, std::string_view key,
                      std::optional<std::string_view> body) {
  if (spoiled_.empty()) return;
  // A transaction keeps what it read last, not all it read: past this many bytes known it
  // forgets them all and starts again, so that a run reading a whole month holds a bounded
  // part of it. A billing run reads each invoice just before it writes it (a written item is
  // forgotten), a few hundred at a time; the rare stretch cut by this bound is read again.
  // The bytes count the keys of forgotten items too, which are held until then.
  constexpr std::size_t kMostKnownBytes = 4 * 1024 * 1024;
  // What an entry costs beside its key and text: the entry, a string's heap block or two.
  constexpr std::size_t kEntryBytes = 96;
  const std::size_t bytes = key.size() + (body ? body->size() : 0) + kEntryBytes;
  if (knownBytes_ + bytes > kMostKnownBytes) {
    known_.clear();
    knownBytes_ = 0;
  }
  std::optional<std::string> copy;
  if (body) copy.emplace(*body);
  known_[file].Set(key, std::move(copy));
  knownBytes_ += bytes;
}

void Connection::ForgetItem(std::int64_t file, std::string_view key) {
  const auto items = known_.find(file);
  if (items != known_.end()) items->second.Forget(key);
}

std::optional<std::optional<std::string>> Connection::StepTo(std::int64_t file,
                                                             std::string_view key) {
  if (!StepsCheaply() || spoiled_.empty()) return std::nullopt;
  const std::optional<std::string_view> body = StepOnto(file, key);
  return std::make_optional(body ? std::optional<std::string>(*body) : std::nullopt);
}

std::optional<std::string_view> Connection::StepOnto(std::int64_t file, std::string_view key) {
  const bool ahead = stepping_.on && stepping_.file == file && stepping_.statement->View(0) <= key;
  const bool found = ahead ? StepForward(file, key) : SeekFrom(file, key);
  if (!found || stepping_.statement->View(0) != key) return std::nullopt;
  return stepping_.statement->View(1);
}

bool Connection::StepForward(std::int64_t file, std::string_view key) {
  // Past this many rows in between, finding the item from the root costs less.
  constexpr int kMostSteps = 16;
  stepping_.on = false;  // until the steps have come back
  for (int steps = 0; stepping_.statement->View(0) < key; ++steps) {
    if (steps == kMostSteps) return SeekFrom(file, key);
    if (!stepping_.statement->Step()) return false;
  }
  stepping_.on = true;
  return true;
}

bool Connection::SeekFrom(std::int64_t file, std::string_view key) {
  if (!stepping_.statement) {
    stepping_.statement =
        Prepare("SELECT key, body FROM items WHERE file = ?1 AND key >= ?2 ORDER BY key");
  }
  StopStepping();
  stepping_.statement->Bind(1, file).Bind(2, key);
  stepping_.file = file;
  stepping_.on = stepping_.statement->Step();
  return stepping_.on;
}

void Connection::StopStepping() noexcept {
  if (!stepping_.statement) return;
  stepping_.on = false;
  try {
    stepping_.statement->Reset();
  } catch (...) {
    // A reset only reports the last step's failure, which that step has reported already.
  }
}

// Beginning and ending run once per write in a busy program, hence prepared statements.
Transaction::Transaction(Connection& connection)
    : connection_(connection), outermost_(!connection.InTransaction()) {
  if (outermost_) {
    connection_.BeginWrite();
    connection_.Forget();
  } else {
    connection_.Prepared("SAVEPOINT nested").Run();
  }
  connection_.spoiled_.push_back(false);
}

Transaction::~Transaction() {
  if (done_) return;
  connection_.spoiled_.pop_back();
  connection_.Forget();
  if (outermost_) {
    connection_.RollbackWrite();
    return;
  }
  // A write sent ahead may fail as the rollback goes out: that failure is what is being
  // undone, so the rollback is sent again once it has been read.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      connection_.Exec("ROLLBACK TO nested; RELEASE nested", "undoing a transaction");
      return;
    } catch (...) {
      // Nothing more can be done from a destructor; the outermost rollback undoes the rest.
    }
  }
}

void Transaction::Commit() {
  connection_.StopStepping();
  if (connection_.spoiled_.back()) {
    throw talbreno::DbError(
        talbreno::kErrStorage,
        talbreno::Tr("a write failed half-way inside this transaction: nothing of it is kept"));
  }
  if (outermost_) {
    connection_.CommitWrite();
  } else {
    connection_.Prepared("RELEASE nested").Run();
  }
  connection_.spoiled_.pop_back();
  if (outermost_) connection_.Forget();
  done_ = true;
}

}  // namespace orbalink::sql
