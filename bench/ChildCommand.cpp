/*
 * Runs one command in a forked child and collects what it cost and what it printed. RunCommand
 * builds a null-terminated argv from the argument list and makes two Capture scratch files in
 * /tmp, one for the child's output and one for its error stream. The child takes an empty standard
 * input from /dev/null, sends its two streams to the capture files and calls execvp. The parent
 * waits with wait4 to get the child's resource usage, then reads both files back. The Capture
 * destructors close and delete the files when RunCommand returns.
 */
#include "bench/ChildCommand.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bench {
namespace {

// A scratch file for one of the child's streams; read back once it has ended.
class Capture {
 public:
  // mkstemp replaces the XXXXXX in name with the name of the file it creates and opens, so path_
  // is read only after the call; a failure throws, so a live Capture always holds an open
  // descriptor.
  Capture() {
    char name[] = "/tmp/talbreno-bench-capture-XXXXXX";
    fd_ = mkstemp(name);
    if (fd_ < 0) throw std::runtime_error("cannot make a capture file in /tmp");
    path_ = name;
  }
  ~Capture() {
    close(fd_);
    std::remove(path_.c_str());
  }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  int Descriptor() const { return fd_; }
  // Reopens the file by path so the read starts at its beginning, whatever offset the child's
  // writes left on the descriptor it shares with the parent.
  std::string Text() const {
    std::ifstream in(path_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  int fd_ = -1;
  std::string path_;
};

// A timeval of 2 s and 500000 us gives 2.5.
double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

}  // namespace

CommandCost RunCommand(const std::vector<std::string>& arguments) {
  if (arguments.empty()) throw std::invalid_argument("no command to run");
  std::vector<char*> argv;
  // execvp takes non-const char pointers; the strings are only read, and arguments outlives the
  // call.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // Made before the fork so the child inherits both descriptors.
  const Capture out;
  const Capture err;

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int empty = open("/dev/null", O_RDONLY);
    dup2(empty, 0);
    dup2(out.Descriptor(), 1);
    dup2(err.Descriptor(), 2);
    // execvp returns only when the program could not be started; _Exit then ends the child without
    // unwinding, so the copied Capture objects do not delete the files the parent still reads.
    execvp(argv[0], argv.data());
    std::perror(argv[0]);
    std::_Exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 fills usage with the resources of this child alone.
  if (wait4(child, &status, 0, &usage) != child) throw std::runtime_error("wait4 failed");
  CommandCost cost;
  cost.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  cost.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  cost.peakKiB = usage.ru_maxrss;
  // A child ended by a signal gives -1.
  cost.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  cost.out = out.Text();
  cost.err = err.Text();
  return cost;
}

}  // namespace bench
