#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "app/Console.h"

namespace talbreno::app {

// "412,000/1,166,725 items" on the terminal, redrawn in place as a long task goes on: at most
// a few times a second, so that drawing it costs nothing beside the task. Off when the error
// stream is not a terminal. The line is ended when the task ends.
class ProgressLine {
 public:
  // things is the plural the count is of ("items"), already in the locale's language; total
  // is 0 when not known, and the count is shown alone.
  ProgressLine(Console& console, std::int64_t total, std::string things);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // One more done.
  void Advance() {
    ++done_;
    if (console_.showProgress && done_ % 1024 == 0) MaybeDraw();
  }

 private:
  void MaybeDraw();
  void Draw();

  Console& console_;
  std::int64_t total_;
  std::string things_;
  std::int64_t done_ = 0;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point last_;
};

// 1166725 as "1,166,725".
std::string Grouped(std::int64_t number);

}  // namespace talbreno::app
