/*
 * Groups digits by thousands and draws the progress line, throttled to one redraw per kRedraw
 * except the first, with the destructor drawing the last count.
 */
#include "app/ProgressLine.h"

#include "app/Translation.h"

namespace talbreno::app {
namespace {

constexpr std::chrono::milliseconds kRedraw{200};

}  // namespace

std::string Grouped(std::int64_t number) {
  // Works on the absolute value and puts the sign back, e.g. -1234567 becomes "1,234,567" then
  // "-1,234,567".
  std::string digits = std::to_string(number < 0 ? -number : number);
  // Commas go in from the right: "1166725" gets one at 4 then at 1, giving "1,166,725"; three
  // digits or fewer get none.
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return (number < 0 ? "-" : "") + digits;
}

ProgressLine::ProgressLine(Console& console, std::int64_t total, std::string things)
    : console_(console), total_(total), things_(std::move(things)) {}

// Redraws the exact final count, which throttling may have skipped, then ends the line.
ProgressLine::~ProgressLine() {
  if (!drawn_) return;
  Draw();
  console_.err << "\n";
}

void ProgressLine::MaybeDraw() {
  const auto now = std::chrono::steady_clock::now();
  // The first draw always happens; later ones only once kRedraw has passed.
  if (drawn_ && now - last_ < kRedraw) return;
  last_ = now;
  Draw();
}

void ProgressLine::Draw() {
  drawn_ = true;
  // A total not known (lines from the standard input) leaves the count alone.
  console_.err << "\r" << Grouped(done_) << (total_ > 0 ? "/" + Grouped(total_) : "") << " "
               << things_ << std::flush;
}

}  // namespace talbreno::app
