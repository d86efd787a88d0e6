#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbalink/Sentence.h"
#include "orbalink/SqlConnection.h"

// Where the candidates of a selection come from: ranges of an index, or of the keys.
namespace orbalink {

struct Bound {
  std::string value;
  bool inclusive = true;
};

// Items whose attribute (0: the key) has a value between low and high; an absent bound is
// open.
struct Range {
  long attribute = 0;
  std::optional<Bound> low;
  std::optional<Bound> high;
};

class Planner {
 public:
  Planner(sql::Connection& connection, std::int64_t file, const std::vector<long>& indexed)
      : connection_(connection), file_(file), indexed_(indexed) {}

  // Ranges that hold every item meeting the condition, or nothing when no index can narrow
  // the search (the whole file must then be read).
  std::optional<std::vector<Range>> Plan(const Condition& condition);

  // Calls visit for every (key, body) in the ranges; an item may come more than once.
  void Visit(const std::vector<Range>& ranges,
             const std::function<void(std::string_view, std::string_view)>& visit);

 private:
  void VisitStepping(const Range& range,
                     const std::function<void(std::string_view, std::string_view)>& visit);
  std::optional<std::vector<Range>> PlanComparison(const Comparison& comparison) const;
  std::optional<std::vector<Range>> PlanAll(const Condition& condition);
  // How many entries the ranges hold, counting no further than cap (-1: no cap).
  std::int64_t Count(const std::vector<Range>& ranges, std::int64_t cap);

  sql::Connection& connection_;
  std::int64_t file_;
  const std::vector<long>& indexed_;
};

}  // namespace orbalink
