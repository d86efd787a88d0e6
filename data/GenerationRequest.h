#pragma once

#include <array>
#include <string>
#include <vector>

// The archive generation as the control asks the database server for it: a "P" request
// whose command line names the program and its seven positions. Built and read here only.
namespace talbreno {

struct GenerationRequest {
  static constexpr const char* kProgram = "GENEREARCHIVETALBRENO";
  static constexpr std::size_t kPositions = 7;  // user, entity, period, fund 1 to fund 4

  std::string user;  // the login, upper-cased: it keys the work items
  std::string entity;
  std::string period;                // "yyyymm"
  std::array<std::string, 4> funds;  // empty ones allowed

  // "GENEREARCHIVETALBRENO USER ENTITY PERIOD F1 F2 F3 F4", single blanks between the
  // positions, empty ones kept: the server reads them by place. A position holding a blank
  // would move every later one, billing under another entity or fund, so it fails
  // (kErrInvalidArgument) naming it.
  std::string CommandLine() const;

  // The request from the positions that follow the program's name on its command line, as
  // the store hands them to the program. Fails (std::invalid_argument) when there are not
  // seven, saying how many there are.
  static GenerationRequest FromArguments(const std::vector<std::string>& arguments);
};

}  // namespace talbreno
