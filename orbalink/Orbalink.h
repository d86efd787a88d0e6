#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Database.h"
#include "orbalink/Dictionary.h"

// The embedded multi-value database: files of items (numbered attributes of values) kept in
// a SQLite file. It plays the host's database library for the command line, the Qt widget
// and the tests, which open it on ":memory:".
namespace orbalink {

class Store;

// A server program run by Execute: it receives the store and the argument positions of its
// command line, empty ones kept, and may add messages to its answer. It fails by throwing;
// everything it wrote is then undone.
using Program = std::function<void(Store& store, const std::vector<std::string>& arguments,
                                   std::vector<std::string>& messages)>;

// How the session writes and reads dates; "DATE.FORMAT" switches it to day/month/year.
enum class DateFormat { kMonthDayYear, kDayMonthYear };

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
};

// Opens (creating when missing) the database at path, or a private one on ":memory:".
std::shared_ptr<Store> Open(const std::string& path);

// "dd/mm/yyyy" to the database's day number as text: day 0 is 31 December 1967, earlier
// days are negative. An impossible date or another shape fails, naming the input.
std::string DateToDayNumber(const std::string& date);

// The argument positions of a command line after its first word, split at each blank: two
// blanks in a row make an empty argument, and so does a trailing blank.
std::vector<std::string> CommandArguments(const std::string& line);

}  // namespace orbalink
