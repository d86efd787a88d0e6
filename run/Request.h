#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace talbreno::run {

// One print run as a host asks for it, whichever host: the command line's options or the
// widget's members and query object.
struct Request {
  std::string period;  // "yyyymm"
  std::string entity;
  std::string activity;  // empty: every activity (a first printing bills every one anyway)
  // One to four fund codes, in the order their statements print.
  std::vector<std::string> funds;
  bool reprint = false;
  // The run made and printed in a transaction that is then undone: nothing is billed, the
  // statement numbers are provisional. The host decides where its pages go and whether the
  // run is then made for real (Host::PrintsAfterPreview).
  bool preview = false;
  // How long to wait for another run of the same login on the same database to end.
  std::chrono::milliseconds wait{std::chrono::seconds(60)};
};

}  // namespace talbreno::run
