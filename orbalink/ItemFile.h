#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/Database.h"
#include "orbalink/SqlConnection.h"

namespace orbalink {

// One file of the store: the rows of the items table that carry its id. A dictionary file
// also knows the file it describes, whose indexes follow its writes.
class ItemFile : public talbreno::File {
 public:
  struct Described {
    std::int64_t id;
    std::string name;
  };

  ItemFile(std::shared_ptr<sql::Connection> connection, std::int64_t id, std::string name,
           std::optional<Described> described)
      : connection_(std::move(connection)),
        id_(id),
        name_(std::move(name)),
        described_(std::move(described)) {}

  std::string Name() const override { return name_; }
  std::shared_ptr<talbreno::Record> Read(const std::string& key) override;
  void Delete(const std::string& key) override;
  std::shared_ptr<talbreno::Record> ReadForUpdate(const std::string& key) override;
  void Write(const std::string& key, const std::string& text) override;

  // Adds an item of a key the file does not hold, without looking first: false, writing
  // nothing, when it holds one (the table's key refuses it).
  bool AddNew(const std::string& key, std::string_view text);
  // Adds an item of a key the file does not hold, without waiting for the database's answer
  // where it may (inside a transaction on a server): a key it holds fails the transaction.
  void Insert(const std::string& key, std::string_view text);
  // A dictionary's writes rebuild the indexes of the file it describes.
  bool IsDictionary() const { return described_.has_value(); }
  std::int64_t Id() const { return id_; }

 private:
  std::optional<std::string> Find(const std::string& key);
  // Reads key and, when the last items read ahead were used, the items after it in key
  // order, keeping them known to the transaction: a run that reads invoices in key order
  // then asks the server once per window rather than once per invoice.
  std::optional<std::string> ReadAhead(const std::string& key, std::int64_t window);
  // How many items to read at key: doubled while reads go forward through what was read
  // ahead, back to one as soon as they do not.
  std::int64_t Window(const std::string& key);
  // Runs a change of the file so that it is kept whole or not at all.
  void Change(const std::function<void()>& change);
  // Brings the indexes up to date with the change of key from before to after.
  void FollowChange(const std::string& key, std::optional<std::string_view> before,
                    std::optional<std::string_view> after);

  std::shared_ptr<sql::Connection> connection_;
  std::int64_t id_;
  std::string name_;
  std::optional<Described> described_;
  struct {
    std::int64_t size = 1;
    std::int64_t used = 0;  // items of the last window read since
    std::string first, last;
  } window_;
};

}  // namespace orbalink
