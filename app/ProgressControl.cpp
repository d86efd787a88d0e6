/*
 * Counts pages and statements each time the control begins a page, and on a terminal redraws one
 * progress line on the error stream; EndProgress ends that line.
 */
#include "app/ProgressControl.h"

#include <string>

#include "app/Translation.h"
#include "control/Variables.h"

namespace talbreno::app {

void ProgressControl::PageBegun() {
  ++log_.pages;
  // A page numbered 1 starts a new statement.
  if (Variables::W_NumPage == 1) ++log_.statements;
  if (console_.showProgress) {
    // A first printing knows how many statements the generation archived; a reprint counts.
    const auto total = static_cast<long>(log_.archived.size());
    const std::string statements =
        total > 0
            ? Tr("{1}/{2} statements", {std::to_string(log_.statements), std::to_string(total)})
            : TrCount("{1} statement", "{1} statements", log_.statements);
    // The carriage return brings the cursor back so each page overwrites the last counts.
    console_.err << "\r"
                 << Tr("printed {1}, {2}",
                       {statements, TrCount("{1} page", "{1} pages", log_.pages)})
                 << std::flush;
  }
}

void ProgressControl::EndProgress() {
  // Ends the line only when a page was counted, since only then was a line drawn.
  if (console_.showProgress && log_.pages > 0) console_.err << "\n";
}

}  // namespace talbreno::app
