/*
 * Turns a generation request into the server's command line, and builds one from an argument list,
 * using the same position order both ways: user, entity, period, then the four funds.
 */
#include "data/GenerationRequest.h"

#include <stdexcept>

#include "base/Error.h"

namespace talbreno {

std::string GenerationRequest::CommandLine() const {
  const std::array<std::pair<const char*, const std::string*>, kPositions> positions = {{
      {"user", &user},
      {"entity", &entity},
      {"period", &period},
      {"fund 1", &funds[0]},
      {"fund 2", &funds[1]},
      {"fund 3", &funds[2]},
      {"fund 4", &funds[3]},
  }};
  std::string line = kProgram;
  for (const auto& [name, value] : positions) {
    // Only a blank is refused. An empty position still adds its separating blank, so an empty
    // entity leaves two blanks between user and period, and each later position keeps its place.
    if (value->find(' ') != std::string::npos) {
      throw Error(kErrInvalidArgument, std::string("the archive generation's ") + name + " \"" +
                                           *value + "\" holds a blank");
    }
    line += " " + *value;
  }
  return line;
}

GenerationRequest GenerationRequest::FromArguments(const std::vector<std::string>& arguments) {
  if (arguments.size() != kPositions) {
    throw std::invalid_argument(
        "expected 7 arguments (user, entity, period, fund 1 to fund 4), got " +
        std::to_string(arguments.size()));
  }
  GenerationRequest request{arguments[0], arguments[1], arguments[2], {}};
  for (std::size_t fund = 0; fund < request.funds.size(); ++fund) {
    // The funds follow the three fixed positions, at arguments[3] to arguments[6].
    request.funds[fund] = arguments[3 + fund];
  }
  return request;
}

}  // namespace talbreno
