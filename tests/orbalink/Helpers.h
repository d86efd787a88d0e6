#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/DbError.h"
#include "data/DynamicArray.h"
#include "orbalink/Orbalink.h"

namespace orbalink::testing {

// The number of the DbError that call throws, 0 when it throws none; the message goes to
// message when asked for.
inline std::uint32_t ErrorOf(const std::function<void()>& call, std::string* message = nullptr) {
  try {
    call();
  } catch (const talbreno::DbError& error) {
    if (message != nullptr) *message = error.what();
    return error.Number();
  }
  return 0;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "talbreno-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // The names of the files in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

// The whole text of a query: sentence, file, attributes wanted.
inline std::string Query(const std::string& sentence, const std::string& file,
                         const std::string& wanted) {
  talbreno::DynamicArray query;
  query.SetValue(1, sentence);
  query.SetValue(2, file);
  query.SetValue(3, wanted);
  return query.Value();
}

// Value 1 of every row of a selection answer.
inline std::vector<std::string> Keys(const talbreno::DynamicArray& answer) {
  std::vector<std::string> keys;
  for (long row = 1; row <= answer.DCount(); ++row) keys.push_back(answer.Value(row, 1));
  return keys;
}

inline std::vector<std::string> SelectKeys(Store& store, const std::string& sentence,
                                           const std::string& file) {
  std::int32_t status = 0;
  return Keys(*store.Select(Query(sentence, file, "0"), "", status));
}

}  // namespace orbalink::testing
