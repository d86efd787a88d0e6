#include "server/LongMonth.h"

#include <stdexcept>

#include "server/LineText.h"

namespace server {

LongMonth::LongMonth(SetAside& aside, const std::function<void(const LineTaker&)>& lines,
                     std::size_t maxRows)
    : aside_(aside), maxRows_(maxRows), fitted_(aside.NewGroup()) {
  const std::vector<std::size_t> runs = SortedRuns(lines);
  aside_.TakeMerged(runs, [&](std::string_view, std::string_view text) {
    split_.push_back(LineOf(text));
    // More lines than a statement holds rows make two parts at least, and every part before
    // the last is whole: what comes later can only join the last.
    if (split_.size() > maxRows_) FitParts(false);
  });
  FitParts(true);
  reader_.emplace(aside_, fitted_);
}

std::vector<std::size_t> LongMonth::SortedRuns(const std::function<void(const LineTaker&)>& lines) {
  std::vector<std::size_t> runs;
  std::vector<InvoiceLine> run;
  const auto setAside = [&] {
    const std::size_t group = aside_.NewGroup();
    for (const InvoiceLine& line : InTableOrder(std::move(run))) {
      aside_.Put(group, TableOrderKey(line), LineText(line));
    }
    runs.push_back(group);
    run.clear();
  };
  lines([&](InvoiceLine line) {
    run.push_back(std::move(line));
    if (run.size() == maxRows_) setAside();
  });
  if (!run.empty()) setAside();
  return runs;
}

void LongMonth::FitParts(bool last) {
  std::vector<std::vector<InvoiceLine>> parts = SplitIntoStatements(std::move(split_), maxRows_);
  split_.clear();
  if (!last && !parts.empty()) {
    split_ = std::move(parts.back());
    parts.pop_back();
  }
  for (std::vector<InvoiceLine>& part : parts) {
    for (CutStatement& statement : FitForThePage(std::move(part))) {
      cuts_.push_back({statement.lines.size(), std::move(statement.widths)});
      for (const InvoiceLine& line : statement.lines) aside_.Put(fitted_, {}, LineText(line));
    }
  }
}

CutStatement LongMonth::Next() {
  CutStatement statement;
  Cut& cut = cuts_.at(next_++);
  statement.widths = std::move(cut.widths);
  statement.lines.reserve(cut.lines);
  std::string_view key, text;
  while (statement.lines.size() < cut.lines) {
    // Only this month's fitting wrote them: fewer would be a file damaged under the run.
    if (!reader_->Next(key, text)) throw std::runtime_error("a statement's lines came back short");
    statement.lines.push_back(LineOf(text));
  }
  return statement;
}

}  // namespace server
