#pragma once

#include <string>
#include <vector>

#include "server/StatementTable.h"
#include "server/StatementTexts.h"

// One statement composed as the ARCHIVEBORDCAISSE record the control prints from: each row
// one attribute, each cell one value. docs/data-layouts.md gives the layout row by row.
namespace server {

struct StatementHead {
  std::string key;
  long number = 0;
  std::string entity;
  std::string fund;
  std::string activity;
  std::string period;   // "yyyymm"
  bool francs = false;  // the period is before the changeover to the euro
  // A fund and activity's invoices too many for one statement go on several in a row, their
  // numbers following each other: how many, and the first one's number. 1 and 0 when whole.
  long parts = 1;
  long firstPart = 0;
};

// The rows of the record, attribute 1 first. The table's rows are moved into the record, so
// that a statement's cells are held once.
std::vector<Cells> ComposeArchive(const StatementHead& head, const StatementTexts& texts,
                                  Table&& table);

// The record's text: rows joined by attribute marks, cells by value marks.
std::string RecordText(const std::vector<Cells>& rows);

// "Juin 2002" for "200206".
std::string PeriodName(const std::string& period);

// Six digits, so that the keys of one fund and period sort by statement number.
std::string StatementNumber(long number);

}  // namespace server
