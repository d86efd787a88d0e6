#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "data/DatabaseWrapper.h"

// A run's database that does something (ends the connection, sends a signal) at a chosen
// point of the printing: just before the n-th call of an operation on a file once the archive
// generation has run.
namespace talbreno::testing {

struct PrintingPoint {
  const char* name;
  const char* file;
  const char* operation;  // "Read" or "Delete"
  int occurrence;
};

inline std::ostream& operator<<(std::ostream& out, const PrintingPoint& point) {
  return out << point.name;
}

// The points a test of the printing meets, in the demo's June 2002 run of CRAMNE and MSA55
// (6 statements): the run reads each statement's record before printing it, the changeover
// day as it writes a statement's total in words, and deletes its work list once all are
// printed.
inline constexpr PrintingPoint kBeforeTheFirstStatement{"BeforeTheFirstStatement",
                                                        "ARCHIVEBORDCAISSE", "Read", 1};
inline constexpr PrintingPoint kBetweenStatements{"BetweenStatements", "ARCHIVEBORDCAISSE", "Read",
                                                  4};
inline constexpr PrintingPoint kInsideAStatement{"InsideAStatement", "CONSTANTESPAIE", "Read", 3};
inline constexpr PrintingPoint kAfterTheLastStatement{"AfterTheLastStatement", "TEMPO", "Delete",
                                                      2};

class HookedDatabase : public DatabaseWrapper {
 public:
  HookedDatabase(std::shared_ptr<Database> inner, PrintingPoint point, std::function<void()> hook)
      : DatabaseWrapper(std::move(inner)), point_(point), hook_(std::move(hook)) {}

  std::shared_ptr<File> OpenFile(const std::string& name) override {
    return std::make_shared<HookedFile>(DatabaseWrapper::OpenFile(name), *this);
  }
  std::shared_ptr<DynamicArray> Execute(const std::string& request, const std::string& option,
                                        std::int32_t& status) override {
    auto answer = DatabaseWrapper::Execute(request, option, status);
    generated_ = true;
    return answer;
  }

  // The point was reached and the hook called.
  bool Reached() const { return reached_; }

 private:
  class HookedFile : public FileWrapper {
   public:
    HookedFile(std::shared_ptr<File> inner, HookedDatabase& database)
        : FileWrapper(std::move(inner)), database_(database) {}
    std::shared_ptr<Record> Read(const std::string& key) override {
      database_.Before("Read", Name());
      return FileWrapper::Read(key);
    }
    void Delete(const std::string& key) override {
      database_.Before("Delete", Name());
      FileWrapper::Delete(key);
    }

   private:
    HookedDatabase& database_;
  };

  void Before(const std::string& operation, const std::string& file) {
    if (!generated_ || reached_ || operation != point_.operation || file != point_.file) return;
    if (++seen_ < point_.occurrence) return;
    reached_ = true;
    hook_();
  }

  PrintingPoint point_;
  std::function<void()> hook_;
  bool generated_ = false;
  bool reached_ = false;
  int seen_ = 0;
};

}  // namespace talbreno::testing
