#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "orbalink/Orbalink.h"

namespace orbalink {

// The login's run lock beside a store's file (Store::LockLogin): two statement runs of one
// login on one database share the login's work items in TEMPO, so one would bill invoices
// and the other print them. The lock is a byte of the lock file `<database>-talbreno.lock`, one
// byte per login (two logins whose names hash alike wait for each other, which is safe). It is an
// open file description lock: the system drops it when the process ends, however it ends, so a
// killed run never leaves it held.
class LoginFileLock : public Held {
 public:
  ~LoginFileLock() override;
  LoginFileLock(const LoginFileLock&) = delete;
  LoginFileLock& operator=(const LoginFileLock&) = delete;

  // Takes the lock of user on the database at path, waiting up to `wait` for a run that
  // holds it; `waiting` is called once, before the wait begins. Fails (kErrStorage) when
  // the lock is still held after the wait or the lock file cannot be made.
  static std::unique_ptr<LoginFileLock> Acquire(const std::filesystem::path& database,
                                                const std::string& user,
                                                std::chrono::milliseconds wait,
                                                const std::function<void()>& waiting = {});

  // The lock file of a database.
  static std::filesystem::path LockFile(const std::filesystem::path& database);

 private:
  explicit LoginFileLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace orbalink
