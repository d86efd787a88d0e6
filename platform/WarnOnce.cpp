/*
 * Keeps every key seen in a process-wide set; the mutex makes the check and the print one step
 * across threads.
 */
#include "platform/WarnOnce.h"

#include <iostream>
#include <mutex>
#include <set>

namespace talbreno::platform {

void WarnOnce(const std::string& key, const std::string& message) {
  static std::mutex guard;
  static std::set<std::string> warned;
  const std::lock_guard lock(guard);
  if (!warned.insert(key).second) return;
  std::cerr << "talbreno: " << message << "\n";
}

}  // namespace talbreno::platform
