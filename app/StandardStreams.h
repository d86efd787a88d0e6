#pragma once

// The process's standard streams as the caller left them.
namespace talbreno::app {

// Run first in main: a standard stream (input, output, error) the caller closed is given
// /dev/null, so that no file the command opens takes its number and then receives what is
// written to that stream (an error message into a document, a document into the database's
// lock file). Which were closed is remembered.
void HoldStandardStreams();

// For --output -, before anything is billed: fails with a BadInput naming the standard output
// when the document could not go there: closed, open for reading only, a device that refuses
// writing (/dev/full), a pipe or socket whose reader has gone. A regular file on a disk that
// fills up is not found here, only when the document is written.
void CheckStandardOutput();

}  // namespace talbreno::app
