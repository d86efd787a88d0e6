#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace orbalink::sqlite {

// What a failed SQLite call means, in the words a clerk reads on one line: "the database
// 'dept.db' is read-only". code is SQLite's result code (primary or extended); file is the
// database as the caller named it (":memory:" or empty for a private one); busyWait how long
// the connection waited for a lock; sqliteMessage SQLite's own words, quoted after a sentence
// of ours for the causes this function does not name itself. In the locale's language
// (base/Translation.h).
std::string PlainCause(int code, const std::string& file, std::chrono::milliseconds busyWait,
                       std::string_view sqliteMessage);

}  // namespace orbalink::sqlite
