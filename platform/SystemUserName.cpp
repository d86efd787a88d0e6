/*
 * Looks up the effective user's password entry with the reentrant getpwuid_r and returns its login
 * name. The buffer is the size sysconf suggests, or 16384 bytes when it gives none; a failed
 * lookup or an empty name throws.
 */
#include "platform/SystemUserName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "base/Error.h"
#include "base/Translation.h"

namespace talbreno::platform {

std::string SystemUserName() {
  const uid_t uid = geteuid();
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr && *found->pw_name != '\0') {
    return found->pw_name;
  }
  throw Error(kErrUnexpected,
              Tr("the system has no login name for user id {1}", {std::to_string(uid)}));
}

}  // namespace talbreno::platform
