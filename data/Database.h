#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/DynamicArray.h"

// What the control asks of the host's database library. Objects are shared references:
// "set to nothing" is reset(). Every failure is a DbError carrying the library's number.
namespace talbreno {

class Record;

// One file of items. It hands out records bound to itself, so that DBWrite on a record
// stores it in the file it came from.
class File : public std::enable_shared_from_this<File> {
 public:
  virtual ~File() = default;

  virtual std::string Name() const = 0;
  // The item under key; a missing key fails with kErrNotFound.
  virtual std::shared_ptr<Record> Read(const std::string& key) = 0;
  // Removes the item; a missing item is not an error.
  virtual void Delete(const std::string& key) = 0;
  // A record bound to key, holding the item when it exists and empty when it does not.
  virtual std::shared_ptr<Record> ReadForUpdate(const std::string& key) = 0;
  // Stores text as the item under key; what DBWrite calls.
  virtual void Write(const std::string& key, const std::string& text) = 0;

 protected:
  std::shared_ptr<Record> MakeRecord(const std::string& key, std::string text);
};

// An item read from a file, still bound to its file and key.
class Record : public DynamicArray {
 public:
  Record(std::shared_ptr<File> file, std::string key, std::string text)
      : DynamicArray(std::move(text)), file_(std::move(file)), key_(std::move(key)) {}

  const std::string& Key() const { return key_; }
  void DBWrite() { file_->Write(key_, Value()); }

 private:
  std::shared_ptr<File> file_;
  std::string key_;
};

inline std::shared_ptr<Record> File::MakeRecord(const std::string& key, std::string text) {
  return std::make_shared<Record>(shared_from_this(), key, std::move(text));
}

class Database {
 public:
  virtual ~Database() = default;

  // Fails, naming the file, when the database has no file of that name.
  virtual std::shared_ptr<File> OpenFile(const std::string& name) = 0;
  // query is the whole text of a DynamicArray: sentence, file name, attribute numbers wanted.
  // The answer holds one attribute per selected item; its text is "" when nothing matched.
  virtual std::shared_ptr<DynamicArray> Select(const std::string& query, const std::string& option,
                                               std::int32_t& status) = 0;
  // Runs a request to its end and returns the program's status and messages.
  virtual std::shared_ptr<DynamicArray> Execute(const std::string& request,
                                                const std::string& option,
                                                std::int32_t& status) = 0;
};

// The host's client object: handed to the control and kept, never called.
class Client {
 public:
  virtual ~Client() = default;
};

// The outside utility object: printer choice and date conversion.
class Utility {
 public:
  virtual ~Utility() = default;

  // The index of the chosen printer in the platform's printer collection, or "-1".
  virtual std::string ChoosePrinter(const std::string& text) = 0;
  // "dd/mm/yyyy" to the database's day number, as text.
  virtual std::string DateToNumber(const std::string& date) = 0;
};

}  // namespace talbreno
