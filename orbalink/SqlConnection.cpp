#include "orbalink/SqlConnection.h"

#include "data/DbError.h"
#include "orbalink/Orbalink.h"

namespace orbalink::sql {

std::unique_ptr<Held> Connection::LockLogin(const std::string&, std::chrono::milliseconds,
                                            const std::function<void()>&) {
  return nullptr;
}

InUse Connection::Prepared(std::string_view sql) {
  auto found = statements_.find(sql);
  if (found == statements_.end()) found = statements_.emplace(sql, Prepare(sql)).first;
  found->second->Reset();
  return InUse(*found->second);
}

InUse Connection::Scanned(std::string_view sql) {
  auto found = scans_.find(sql);
  if (found == scans_.end()) found = scans_.emplace(sql, PrepareScan(sql)).first;
  found->second->Reset();
  return InUse(*found->second);
}

// Beginning and ending run once per write in a busy program, hence prepared statements.
Transaction::Transaction(Connection& connection)
    : connection_(connection), outermost_(!connection.InTransaction()) {
  if (outermost_) {
    connection_.BeginWrite();
    connection_.remembered_.clear();
  } else {
    connection_.Prepared("SAVEPOINT nested").Run();
  }
  connection_.spoiled_.push_back(false);
}

Transaction::~Transaction() {
  if (done_) return;
  connection_.spoiled_.pop_back();
  connection_.remembered_.clear();
  if (outermost_) {
    connection_.RollbackWrite();
    return;
  }
  try {
    connection_.Exec("ROLLBACK TO nested; RELEASE nested", "undoing a transaction");
  } catch (...) {
    // Nothing more can be done from a destructor; the outermost rollback undoes the rest.
  }
}

void Transaction::Commit() {
  if (connection_.spoiled_.back()) {
    throw talbreno::DbError(talbreno::kErrStorage,
                            "a write failed half-way inside this transaction: nothing of it "
                            "is kept");
  }
  if (outermost_) {
    connection_.CommitWrite();
  } else {
    connection_.Prepared("RELEASE nested").Run();
  }
  connection_.spoiled_.pop_back();
  if (outermost_) connection_.remembered_.clear();
  done_ = true;
}

}  // namespace orbalink::sql
