#include <cups/cups.h>

#include "base/Translation.h"
#include "platform/PrinterError.h"
#include "platform/Spooler.h"

namespace talbreno::platform {
namespace {

// The print server's own words for its last failure, after a sentence of ours; "" when it
// gave none.
std::string ServersWords() {
  const char* reason = cupsLastErrorString();
  if (reason == nullptr || *reason == '\0') return "";
  return " (" + Tr("the print server says: {1}", {reason}) + ")";
}

// The one place where a libcups failure becomes an Error: the causes a clerk can act on in
// plain words, any other as what was being done, with the server's words.
[[noreturn]] void ThrowCupsError(const std::string& doing, const std::string& destination) {
  switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_FOUND:
      throw PrinterError(Tr("the print server has no printer {1}", {destination}));
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      throw PrinterError(
          Tr("printer {1} is not accepting jobs: it was stopped on the print "
             "server",
             {destination}));
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
      throw PrinterError(Tr("the print server refuses this login the printer {1}", {destination}));
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      throw PrinterError(Tr("the print server is not available for printer {1}", {destination}));
    default:
      throw PrinterError(doing + ServersWords());
  }
}

std::string DestinationName(const cups_dest_t& dest) {
  std::string name = dest.name;
  if (dest.instance != nullptr) name += std::string("/") + dest.instance;
  return name;
}

// Frees a destination list whatever way the function leaves.
struct DestList {
  int count = 0;
  cups_dest_t* dests = nullptr;
  ~DestList() { cupsFreeDests(count, dests); }
};

struct OptionList {
  int count = 0;
  cups_option_t* options = nullptr;
  ~OptionList() { cupsFreeOptions(count, options); }
  void Add(const char* name, const char* value) {
    count = cupsAddOption(name, value, count, &options);
  }
};

class Cups : public Spooler {
 public:
  explicit Cups(std::string server) : server_(std::move(server)) {
    if (server_.empty()) server_ = cupsServer();
  }
  ~Cups() override { httpClose(http_); }

  std::vector<Destination> Destinations() override {
    std::vector<Destination> found;
    if (!Connect()) return found;  // no scheduler: no queues
    DestList list;
    list.count = cupsGetDests2(http_, &list.dests);
    for (int i = 0; i < list.count; ++i) {
      found.push_back({DestinationName(list.dests[i]), list.dests[i].is_default != 0});
    }
    return found;
  }

  std::optional<std::string> Unreachable() override {
    if (Connect()) return std::nullopt;
    return unreachable_;
  }

  void Submit(const std::string& destination, const std::filesystem::path& file,
              const std::string& title, bool raw) override {
    if (!Connect()) throw PrinterError(unreachable_);
    const auto slash = destination.find('/');
    const std::string queue = destination.substr(0, slash);
    const std::string instance =
        slash == std::string::npos ? std::string() : destination.substr(slash + 1);
    DestList chosen;
    chosen.dests =
        cupsGetNamedDest(http_, queue.c_str(), instance.empty() ? nullptr : instance.c_str());
    if (chosen.dests == nullptr) {
      ThrowCupsError(Tr("printer {1} is not available", {destination}), destination);
    }
    chosen.count = 1;
    OptionList options;
    for (int i = 0; i < chosen.dests->num_options; ++i) {
      options.Add(chosen.dests->options[i].name, chosen.dests->options[i].value);
    }
    if (raw) options.Add("raw", "true");
    const int job = cupsPrintFile2(http_, queue.c_str(), file.c_str(), title.c_str(), options.count,
                                   options.options);
    if (job == 0) ThrowCupsError(Tr("printer {1} refused the job", {destination}), destination);
  }

 private:
  // Tried once: a scheduler that is not there is not waited for again (up to 5 s each time)
  // when the listing, then the run, ask for it.
  bool Connect() {
    if (http_ == nullptr && unreachable_.empty()) {
      http_ = httpConnect2(server_.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                           5000, nullptr);
      if (http_ == nullptr) {
        const char* reason = cupsLastErrorString();
        unreachable_ = reason != nullptr && *reason
                           ? Tr("cannot reach the print server {1}: {2}", {server_, reason})
                           : Tr("cannot reach the print server {1}", {server_});
      }
    }
    return http_ != nullptr;
  }

  std::string server_;
  http_t* http_ = nullptr;
  std::string unreachable_;  // why the scheduler could not be reached, once it could not
};

}  // namespace

std::unique_ptr<Spooler> CupsSpooler(const std::string& server) {
  return std::make_unique<Cups>(server);
}

}  // namespace talbreno::platform
