#pragma once

// What an archive record's writer (the server's archive generation) and its readers (the
// statement layout) both count on.
namespace talbreno {

// A statement's table has this many columns: every heading, detail, total and widths row
// holds one cell per column (the euro total row one cell more, its label first).
inline constexpr long kStatementColumns = 15;

// The record's first attribute names the statement: its key, its number, then the entity,
// activity, fund and period it was made for (the codes a key runs together), as values.
namespace archiveidentity {
inline constexpr long kEntity = 3;
inline constexpr long kActivity = 4;
inline constexpr long kFund = 5;
inline constexpr long kPeriod = 6;
}  // namespace archiveidentity

}  // namespace talbreno
