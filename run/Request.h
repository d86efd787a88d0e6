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

// The name of the document a file printer writes when its host names none, the same in every
// host: the period and the kind of run in it, "bordereaux-200206.pdf",
// "bordereaux-200206-reprint.txt", "bordereaux-200206-provisoire.pdf" for a preview written
// to a file. extension with its dot.
inline std::string DefaultDocumentName(const Request& request, const std::string& extension) {
  const char* kind = request.reprint ? "-reprint" : request.preview ? "-provisoire" : "";
  return "bordereaux-" + request.period + kind + extension;
}

}  // namespace talbreno::run
