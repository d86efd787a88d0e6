#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DbError.h"
#include "data/DynamicArray.h"
#include "data/GenerationRequest.h"
#include "data/WorkItems.h"
#include "orbalink/Orbalink.h"
#include "server/Server.h"

namespace server::testing {

using Rows = std::vector<std::vector<std::string>>;

// A small demo database with the archive generation registered: twelve months from July
// 2001, the last eight unbilled (November 2001 on), so a run can be in francs or in euros.
class ServerTest : public ::testing::Test {
 protected:
  ServerTest() {
    options.beneficiaries = 24;
    options.providers = 5;
  }
  void SetUp() override {
    BuildDemoDatabase(*store, options);
    RegisterPrograms(*store);
  }

  // The invoices the control would select for period and funds, in its sort order.
  std::vector<std::string> Selected(const std::string& period,
                                    const std::vector<std::string>& funds) {
    std::string sentence =
        "SSELECT FACTURORG AVEC 10 = \"\" AND AVEC OrgaFacturOrg = \"" + funds.at(0) + "\"";
    for (std::size_t f = 1; f < 4; ++f) {
      sentence += " OR = \"" + (f < funds.size() ? funds[f] : std::string()) + "\"";
    }
    sentence += " AND AVEC PeriodeFacturOrg <= \"" + period +
                "\" PAR PeriodeFacturOrg PAR NomPrenomFacturOrg PAR CivilAideFacturOrg";
    talbreno::DynamicArray query;
    query.SetValue(1, sentence);
    query.SetValue(2, "FACTURORG");
    query.SetValue(3, "0 1");
    std::int32_t status = 0;
    const auto answer = store->Select(query.Value(), "", status);
    std::vector<std::string> keys;
    for (long row = 1; row <= answer->DCount(); ++row) keys.push_back(answer->Value(row, 1));
    return keys;
  }

  void PutSelection(const std::vector<std::string>& keys, const std::string& user = "USER1") {
    std::string joined;
    for (const std::string& key : keys) joined += (joined.empty() ? "" : "|") + key;
    store->OpenFile(talbreno::workitems::kFile)
        ->Write(talbreno::workitems::SelectionKey(user), joined);
  }

  // The command line the control sends, run as the control runs it.
  void Execute(const std::string& period, std::vector<std::string> funds,
               const std::string& user = "USER1") {
    funds.resize(4);
    talbreno::DynamicArray request;
    request.SetValue(1, "P");
    const talbreno::GenerationRequest generation{
        user, kDemoEntity, period, {funds[0], funds[1], funds[2], funds[3]}};
    request.SetValue(2, generation.CommandLine());
    std::int32_t status = 0;
    store->Execute(request.Value(), "", status);
  }

  // Selection, work item and generation, as a first printing does them.
  std::vector<std::string> Bill(const std::string& period, const std::vector<std::string>& funds) {
    const auto keys = Selected(period, funds);
    PutSelection(keys);
    Execute(period, funds);
    return keys;
  }

  std::vector<std::string> WorkList(const std::string& user = "USER1") {
    const auto item = store->OpenFile(talbreno::workitems::kFile)
                          ->Read(talbreno::workitems::StatementListKey(user));
    std::vector<std::string> keys;
    for (long v = 1; v <= item->DCount(1); ++v) keys.push_back(item->Value(1, v));
    return keys;
  }

  Rows ArchiveRows(const std::string& key) {
    const auto record = store->OpenFile("ARCHIVEBORDCAISSE")->Read(key);
    Rows rows;
    for (long a = 1; a <= record->DCount(); ++a) {
      std::vector<std::string> cells;
      for (long v = 1; v <= record->DCount(a); ++v) cells.push_back(record->Value(a, v));
      rows.push_back(cells);
    }
    return rows;
  }

  std::string ItemText(const std::string& file, const std::string& key) {
    try {
      return store->OpenFile(file)->Read(key)->Value();
    } catch (const talbreno::DbError&) {
      return "<absent>";
    }
  }

  // Every item of a file, keys and texts, to compare a file before and after.
  std::string FileText(const std::string& file) {
    std::int32_t status = 0;
    talbreno::DynamicArray query;
    query.SetValue(1, "SSELECT " + file);
    query.SetValue(2, file);
    query.SetValue(3, "0");
    const auto answer = store->Select(query.Value(), "", status);
    std::string text;
    for (long row = 1; row <= answer->DCount(); ++row) {
      text += answer->Value(row, 1) + "=" + ItemText(file, answer->Value(row, 1)) + "\n";
    }
    return text;
  }

  DemoOptions options;
  std::shared_ptr<orbalink::Store> store = orbalink::Open(":memory:");
  const std::vector<std::string> funds = DemoFunds();
};

}  // namespace server::testing
