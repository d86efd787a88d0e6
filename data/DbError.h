#pragma once

#include <cstdint>
#include <string>

#include "base/Error.h"

namespace talbreno {

// Error numbers of the database library. Only "not found" is tested by the control; the
// others are there so that a message can be traced to its kind.
inline constexpr std::uint32_t kErrNotFound = 0x8004000B;
inline constexpr std::uint32_t kErrNoSuchFile = 0x80040002;
inline constexpr std::uint32_t kErrBadName = 0x80040003;
inline constexpr std::uint32_t kErrBadSentence = 0x80040004;
inline constexpr std::uint32_t kErrNotSupported = 0x80040005;
inline constexpr std::uint32_t kErrStorage = 0x80040006;
inline constexpr std::uint32_t kErrUnknownProgram = 0x80040007;
inline constexpr std::uint32_t kErrProgramFailed = 0x80040008;
inline constexpr std::uint32_t kErrNotADatabase = 0x80040009;
// A commit the storage failed under after the change may have reached it (the sync of the
// database's log failed, say): whether the change was kept shows when the database is next
// opened. Every other failure of a transaction leaves nothing of it.
inline constexpr std::uint32_t kErrCommitUnknown = 0x8004000A;

// A failure of the database, with the library's error number.
class DbError : public Error {
 public:
  using Error::Error;
};

}  // namespace talbreno
