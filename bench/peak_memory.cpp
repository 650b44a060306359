// Runs a command and writes, to a file, its peak resident memory (KiB) on the first line and the
// bytes it sent to the disk on the second. The command runs as the child of this small process,
// so that the figures are the command's own and not those of a large parent it was started from
// (Linux keeps a parent's resident size in the figure of a child it forks, across the exec).
//
// The bytes to the disk: Linux counts in /proc/PID/io the bytes a process dirtied in the page
// cache (write_bytes), and the bytes of those it dropped again before they were written back,
// as when a file is deleted in time (cancelled_write_bytes); the difference is what the process
// made the disk write. Both are read while the child has ended but is not yet reaped.
//
//   vocabrix_peak_memory OUT_FILE COMMAND [ARGUMENTS...]
//
// Exits with the command's exit code (128 plus the signal number when a signal ended it).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A field of /proc/PID/io, or -1 when it cannot be read.
long long ioField(pid_t process, const char* field) {
  const std::string path = "/proc/" + std::to_string(process) + "/io";
  std::FILE* in = std::fopen(path.c_str(), "r");
  if (in == nullptr) {
    return -1;
  }
  char name[64];
  long long value = 0;
  long long found = -1;
  while (std::fscanf(in, "%63[^:]: %lld\n", name, &value) == 2) {
    if (std::strcmp(name, field) == 0) {
      found = value;
    }
  }
  std::fclose(in);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT_FILE COMMAND [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    std::perror("fork");
    return 2;
  }
  if (child == 0) {
    ::execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    ::_exit(127);
  }
  siginfo_t ended{};
  if (::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT) != 0) {
    std::perror("waitid");
    return 2;
  }
  const long long dirtied = ioField(child, "write_bytes");
  const long long dropped = ioField(child, "cancelled_write_bytes");
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child) {
    std::perror("wait4");
    return 2;
  }
  if (std::FILE* out = std::fopen(argv[1], "w")) {
    std::fprintf(out, "%ld\n%lld\n", usage.ru_maxrss,
                 dirtied < 0 || dropped < 0 ? -1 : dirtied - dropped);
    std::fclose(out);
  }
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}
