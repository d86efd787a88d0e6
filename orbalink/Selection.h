#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orbalink/Sentence.h"
#include "orbalink/SqlConnection.h"

namespace orbalink {

// Runs a sentence over one file. When the condition allows, the candidates come from an
// index (the one that promises the fewest items) or from a range of keys; otherwise the
// file is read item by item. Only the items selected are kept in memory.
class Selection {
 public:
  Selection(sql::Connection& connection, std::int64_t file, std::vector<long> indexed)
      : connection_(connection), file_(file), indexed_(std::move(indexed)) {}

  // The answer: one attribute per selected item, in the sentence's order, holding the wanted
  // attributes as values (0 is the key); "" when nothing is selected.
  std::string Run(const Sentence& sentence, const std::vector<long>& wanted);

 private:
  sql::Connection& connection_;
  std::int64_t file_;
  std::vector<long> indexed_;
};

}  // namespace orbalink
