/*
 * Keeps descriptors 0 to 2 occupied and checks the standard output before a document goes there.
 * HoldStandardStreams records in outputClosed whether descriptor 1 was closed at start, because
 * /dev/null then fills it. CheckStandardOutput reads that flag, so it gives its answer only after
 * HoldStandardStreams has run.
 */
#include "app/StandardStreams.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/ExitCode.h"
#include "app/Translation.h"

namespace talbreno::app {
namespace {

bool outputClosed = false;

bool IsOpen(int fd) {
  // fcntl fails with EBADF only on a closed descriptor, so any other error counts as open.
  return fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

}  // namespace

void HoldStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (IsOpen(fd)) continue;
    if (fd == STDOUT_FILENO) outputClosed = true;
    // open gives the lowest free number: this one, the lower ones being open already.
    const int held = open("/dev/null", (fd == STDIN_FILENO ? O_RDONLY : O_WRONLY));
    // A descriptor landing on another number is closed again, and a failed open leaves fd closed.
    if (held != fd && held >= 0) close(held);
  }
}

void CheckStandardOutput() {
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  // outputClosed catches an output that now holds /dev/null opened for writing, which the flags
  // alone would accept.
  if (outputClosed || flags == -1) {
    throw BadInput(
        Tr("output - is the standard output, which is closed: expected it open for "
           "writing"));
  }
  if ((flags & O_ACCMODE) == O_RDONLY) {
    throw BadInput(
        Tr("output - is the standard output, which is open for reading only: expected "
           "it open for writing"));
  }
  struct stat status {};
  if (fstat(STDOUT_FILENO, &status) != 0) return;
  // Writing nothing to a device asks the device all the same: /dev/full refuses it.
  if (S_ISCHR(status.st_mode) && write(STDOUT_FILENO, "", 0) < 0) {
    throw BadInput(
        Tr("output - is the standard output, which refuses writing ({1}): expected one "
           "that takes the document",
           {std::strerror(errno)}));
  }
  if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
    pollfd out{STDOUT_FILENO, POLLOUT, 0};
    // A zero timeout polls without waiting. Only POLLERR or POLLHUP fails, so a pipe that is
    // merely full passes.
    if (poll(&out, 1, 0) == 1 && (out.revents & (POLLERR | POLLHUP)) != 0) {
      throw BadInput(
          Tr("output - is the standard output, a pipe whose reader has gone: expected "
             "one that takes the document"));
    }
  }
}

}  // namespace talbreno::app
