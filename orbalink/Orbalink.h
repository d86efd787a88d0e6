#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/Database.h"
#include "orbalink/Dictionary.h"

// The multi-value database: files of items (numbered attributes of values) kept in a SQLite
// file (one workstation, the demo, the tests on ":memory:") or on a PostgreSQL server that
// every workstation of an office reaches. It plays the host's database library for the
// command line and the Qt widget.
namespace orbalink {

class Store;

// A server program run by Execute: it receives the store and the argument positions of its
// command line, empty ones kept, and may add messages to its answer. It fails by throwing;
// everything it wrote is then undone.
using Program = std::function<void(Store& store, const std::vector<std::string>& arguments,
                                   std::vector<std::string>& messages)>;

// How the session writes and reads dates; "DATE.FORMAT" switches it to day/month/year.
enum class DateFormat { kMonthDayYear, kDayMonthYear };

// A file opened to load many items in one go (an import). Where the file held no item when
// the load began, an item is written without first looking for one of its key, and the key
// constraint of the store itself catches a key given twice; elsewhere the load remembers the
// keys it wrote in a table of the database, not in memory, whatever its size.
class Loader {
 public:
  virtual ~Loader() = default;
  // Writes the item, replacing one of that key the file held before the load; false, writing
  // nothing, when this load has written key already.
  virtual bool Load(const std::string& key, std::string_view text) = 0;
};

// Something held while it lives: a lock, released when it goes.
class Held {
 public:
  virtual ~Held() = default;
};

class Store : public talbreno::Database {
 public:
  // Administration: creates the file and its dictionary "DICT name". Creating a file that
  // exists already is not an error.
  virtual void CreateFile(const std::string& name) = 0;
  virtual bool HasFile(const std::string& name) = 0;
  // Every file, dictionaries included, sorted by name.
  virtual std::vector<std::string> FileNames() = 0;

  // Writes the dictionary item describing a field of file; declaring an index builds it
  // from the items already there.
  virtual void DefineField(const std::string& file, const std::string& name,
                           const Field& field) = 0;

  // Makes program the one that a "P" request naming it runs. Names are unique.
  virtual void RegisterProgram(const std::string& name, Program program) = 0;

  // Runs work in one transaction: when it throws, nothing it wrote remains. Inside another
  // transaction it is a nested one that can fail alone.
  virtual void InTransaction(const std::function<void()>& work) = 0;

  virtual DateFormat SessionDateFormat() const = 0;

  // Every item of file, in key order, handed to visit as it is read: one ordered pass, never
  // more than one item in memory, however large the file. The views last until visit returns.
  virtual void VisitItems(
      const std::string& file,
      const std::function<void(std::string_view key, std::string_view body)>& visit) = 0;

  // Whether a load may give a key twice (an import: the second is refused and named) or
  // never does (a copy of a store's file): then an empty file takes each item without
  // waiting for the database's answer, and a key given twice fails the whole load.
  enum class LoadedKeys { kMayRepeat, kUnique };

  // file opened for a load; the loads of one transaction share what they remember.
  virtual std::shared_ptr<Loader> OpenForLoading(const std::string& file,
                                                 LoadedKeys keys = LoadedKeys::kMayRepeat) = 0;

  // How many items file holds.
  virtual std::int64_t CountItems(const std::string& file) = 0;

  // Runs work as one read of the store: all it reads is the store as it stood when work began,
  // whatever other processes write meanwhile, and the read is opened once rather than item by
  // item. work must not write.
  virtual void InSnapshot(const std::function<void()>& work) = 0;

  // The lock that keeps two runs of one login apart (they share the login's work items),
  // held while the returned object lives and dropped by the server should the process die.
  // waiting is called once, before a wait; after wait it fails (kErrStorage) saying another
  // run of login is in progress. On a server the lock is the server's (a session advisory
  // lock); beside a file, a byte of the lock file "<file>-talbreno.lock". Nothing for a store
  // in memory, which no other process reaches.
  virtual std::unique_ptr<Held> LockLogin(const std::string& login, std::chrono::milliseconds wait,
                                          const std::function<void()>& waiting) = 0;
};

// Runs work in a transaction that is then undone, whether work ends or fails: what it wrote
// is gone, and what it read was the store as it would have been. A preview runs a whole
// print run so, billing nothing. work's own failure travels on once the transaction is
// undone.
void RunUndone(Store& store, const std::function<void()>& work);

// How long a write waits for another process (another clerk's run, a backup) to release the
// database before it fails saying the database is locked: long enough to ride out another
// process's commit, short enough that a run stuck behind a long one is told so soon.
inline constexpr std::chrono::milliseconds kBusyWait{5000};

// How long a database server may stay silent before its connection is taken for lost.
inline constexpr std::chrono::seconds kServerTimeout{60};

struct OpenOptions {
  std::chrono::milliseconds busyWait = kBusyWait;
  // On a server: the longest wait for the connection to be made, for an answer to a statement
  // (beyond busyWait for the write lock), and for the network to show the server is still
  // there. A server that stays silent longer fails the work naming it, and ends the session
  // on its side too, releasing what it held.
  std::chrono::milliseconds serverTimeout = kServerTimeout;
  // A database that holds no store yet (a server's schema without the store's tables, an
  // empty file) is made a store; when false it fails with kErrNotADatabase, naming where the
  // store was looked for, and nothing is made: a command that only reads or adds items must
  // not leave tables behind in a place that was never meant to hold them.
  bool makeWhenMissing = true;
};

// Opens the store at path: a PostgreSQL connection URI ("postgresql://clerk@server/dept",
// see IsServerAddress) or a SQLite file, or a private one on ":memory:".
//
// On a server, the store's tables are in the login's current schema, made there when
// missing (see OpenOptions::makeWhenMissing); a connection refused fails with kErrStorage
// naming the server and libpq's cause.
//
// A SQLite file that is missing or empty becomes a new store (see
// OpenOptions::makeWhenMissing). Any other file must be a store already: one this library
// made, or one made before stores were marked, which has the store's tables and is marked
// then. Another file, SQLite or not, fails with kErrNotADatabase and is left exactly as it was.
std::shared_ptr<Store> Open(const std::string& path, const OpenOptions& options = {});

// True when name is a PostgreSQL connection URI (postgresql:// or postgres://) rather than
// a file's path.
bool IsServerAddress(std::string_view name);

// The database's name as a message may show it: a server's address without its secrets (the
// password of "login:password@", the parameters password and sslpassword), a file's path as
// it is.
std::string ShownName(std::string_view path);

// The files SQLite keeps beside a store's file at path while it is open (or after a crash):
// its log, the log's index and a rollback journal. They are part of the database: a file
// written over one of them is lost, and a copy of the store without them is not the store.
std::vector<std::filesystem::path> SideFiles(const std::filesystem::path& path);
// Removes the store's file at path and its side files; what is not there is no error.
void RemoveStoreFiles(const std::filesystem::path& path) noexcept;

// "dd/mm/yyyy" to the database's day number as text: day 0 is 31 December 1967, earlier
// days are negative. An impossible date or another shape fails, naming the input.
std::string DateToDayNumber(const std::string& date);

// The argument positions of a command line after its first word, split at each blank: two
// blanks in a row make an empty argument, and so does a trailing blank.
std::vector<std::string> CommandArguments(const std::string& line);

}  // namespace orbalink
