#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "orbalink/ItemFile.h"
#include "orbalink/Orbalink.h"

namespace orbalink {

// A load into one file (see Loader). A file empty when the load began takes its items with
// plain inserts, the items table's key refusing a key given twice. Any other file, and a
// dictionary (whose writes rebuild indexes), goes through the file's ordinary write, the keys
// this load wrote being remembered in a temporary table of the connection.
class ItemLoader : public Loader {
 public:
  // uniqueKeys: the caller never gives a key twice (see Store::LoadedKeys).
  ItemLoader(std::shared_ptr<sql::Connection> connection, std::shared_ptr<ItemFile> file,
             bool uniqueKeys);

  bool Load(const std::string& key, std::string_view text) override;

 private:
  std::shared_ptr<sql::Connection> connection_;
  std::shared_ptr<ItemFile> file_;
  bool fresh_;
  bool uniqueKeys_;
};

}  // namespace orbalink
