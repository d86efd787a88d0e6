#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/Database.h"

namespace talbreno::qt {

// While it lives, the run state's utility answers the printer choice with printer, without
// asking the user, and leaves dates to the utility it stands in for: the run that prints a
// previewed run goes to the printer the user chose for the preview.
class RepeatedChoice {
 public:
  explicit RepeatedChoice(std::int16_t printer);
  ~RepeatedChoice();
  RepeatedChoice(const RepeatedChoice&) = delete;
  RepeatedChoice& operator=(const RepeatedChoice&) = delete;

 private:
  std::shared_ptr<Utility> asking_;
};

}  // namespace talbreno::qt
