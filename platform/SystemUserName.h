#pragma once

#include <string>

namespace talbreno::platform {

// The login name of the effective user, whole whatever its length. Fails with a clear
// message when the system knows no name for the user.
std::string SystemUserName();

}  // namespace talbreno::platform
