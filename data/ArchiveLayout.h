#pragma once

// What an archive record's writer (the server's archive generation) and its readers (the
// statement layout) both count on.
namespace talbreno {

// A statement's table has this many columns: every heading, detail, total and widths row
// holds one cell per column (the euro total row one cell more, its label first).
inline constexpr long kStatementColumns = 15;

}  // namespace talbreno
