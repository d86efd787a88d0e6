#pragma once

#include <string>
#include <string_view>

// The step a store's failure happened at, said after its cause: "the database 'dept.db' is
// read-only, while committing". The steps are named in English where they are done, at every
// statement, and translated here only once one fails: the one place where a store's step
// becomes the locale's words.
namespace orbalink {

// cause followed by the step, in the locale's language (base/Translation.h). doing is one of
// the phrases listed in Steps.cpp, or "running <SQL>" and the like, the SQL kept as it is; an
// unlisted phrase is kept as it is.
std::string WhileDoing(const std::string& cause, std::string_view doing);

}  // namespace orbalink
