#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "data/Database.h"
#include "server/StatementTable.h"

// Reads of the files an invoice refers to, each item read once per run: a statement names
// the same providers and sectors on many rows.
namespace server {

class RunFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A statement table whose figures are wider than the page shows.
class TooWideForThePage : public RunFailure {
 public:
  using RunFailure::RunFailure;
};

// A statement table whose names need more room to print apart than its figures leave them.
// Cut before its line splitBefore (0: nowhere better than halfway), the first of a beneficiary,
// each part has fewer names alike and needs less.
class NamesTooWide : public TooWideForThePage {
 public:
  NamesTooWide(const std::string& what, std::size_t splitBefore)
      : TooWideForThePage(what), splitBefore_(splitBefore) {}
  std::size_t SplitBefore() const { return splitBefore_; }

 private:
  std::size_t splitBefore_;
};

// The item under key, or a RunFailure saying that what (e.g. "invoice 0000012 names the
// provider A01") is missing from file.
std::shared_ptr<talbreno::Record> ReadOrFail(talbreno::File& file, const std::string& key,
                                             const std::string& what);
// The same, what's words put together only when the item is missing: a month's run reads
// hundreds of thousands of items that are there.
std::shared_ptr<talbreno::Record> ReadOrFail(talbreno::File& file, const std::string& key,
                                             const std::function<std::string()>& what);

// A whole number of hundredths from attribute of item; a RunFailure naming both otherwise,
// what's words put together only then.
std::int64_t Hundredths(const talbreno::DynamicArray& item, long attribute,
                        const std::function<std::string()>& what);

class Lookups {
 public:
  explicit Lookups(talbreno::Database& database);

  // The invoice as its statement's table prints it, amounts converted to euros when the
  // invoice is in francs and the statement in euros.
  InvoiceLine Line(const std::string& key, const talbreno::DynamicArray& invoice,
                   bool invoiceInFrancs, bool statementInFrancs);

 private:
  const talbreno::DynamicArray& Cached(
      std::map<std::string, std::shared_ptr<talbreno::Record>>& cache, talbreno::File& file,
      const std::string& key, const std::function<std::string()>& what);

  std::shared_ptr<talbreno::File> associations_;
  std::shared_ptr<talbreno::File> sectors_;
  std::map<std::string, std::shared_ptr<talbreno::Record>> association_;
  std::map<std::string, std::shared_ptr<talbreno::Record>> sector_;
};

}  // namespace server
