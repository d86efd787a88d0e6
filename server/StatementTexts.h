#pragma once

#include <string>
#include <vector>

#include "data/Database.h"

// The texts a statement prints from the département's, its fund's and its activity's items,
// read the one way both the archive generation and the run's checks read them.
namespace server {

// The département's texts (TABLES) and the fund's and activity's, as the statement shows them.
struct StatementTexts {
  std::string department;
  std::vector<std::string> service;  // up to three lines
  std::string town;
  std::vector<std::string> signatories;  // the two titles beside "Fait à ..."
  std::vector<std::string> visas;        // five cells
  std::string mention1;
  std::string mention2;
  std::string fundName;
  std::vector<std::string> fundAddress;
  std::string fundPostcode;
  std::string fundTown;
  std::string activityLabel;
  std::string activityTitle;  // empty when the activity has none
};

// The département's texts from TABLES DEPARTEMENT.
StatementTexts DepartmentTexts(const talbreno::DynamicArray& item);

// The fund's texts from its ORGPRISECHARGE item, and the activity's from its ACTIVITES item.
void AddFundTexts(StatementTexts& texts, const talbreno::DynamicArray& fund);
void AddActivityTexts(StatementTexts& texts, const talbreno::DynamicArray& activity);

// "Fait à <town>, le <day>": where and when the statement is signed.
std::string SignedAt(const std::string& town, const std::string& day);

}  // namespace server
