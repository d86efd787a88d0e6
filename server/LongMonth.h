#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "server/SetAside.h"
#include "server/StatementSplit.h"

// A fund and activity's month with more invoices than one statement holds rows, sorted and
// cut into statements on the side, so that no more than one statement's lines are held at a
// time however long the month: sorted in runs of one statement's worth, merged, split at
// the row limit as it comes and each part fitted to the page, its lines set aside again; then
// handed out one statement at a time. Its statements are the ones the month held whole would
// be cut into (SplitIntoStatements, then CutForThePage).
namespace server {

class LongMonth {
 public:
  // Given each line in turn.
  using LineTaker = std::function<void(InvoiceLine)>;

  // lines gives take every invoice of the month, in any order. maxRows as
  // SplitIntoStatements'.
  LongMonth(SetAside& aside, const std::function<void(const LineTaker& take)>& lines,
            std::size_t maxRows = kMaxStatementRows);

  std::size_t Statements() const { return cuts_.size(); }
  // The next statement: its lines and widths, to lay out (CutStatement::LaidOut).
  CutStatement Next();

 private:
  struct Cut {
    std::size_t lines;
    std::vector<std::size_t> widths;
  };

  // The month's lines in runs each sorted, set aside: the groups.
  std::vector<std::size_t> SortedRuns(const std::function<void(const LineTaker&)>& lines);
  // Splits what waits in split_ into parts, fits each and sets its statements aside, all but
  // the last part unless last: lines still to come may join that one.
  void FitParts(bool last);

  SetAside& aside_;
  std::size_t maxRows_;
  std::size_t fitted_;  // the group the fitted statements' lines are set aside in
  std::vector<InvoiceLine> split_;
  std::vector<Cut> cuts_;
  std::size_t next_ = 0;
  std::optional<SetAside::Reader> reader_;
};

}  // namespace server
