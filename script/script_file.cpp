#include "script/script_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vx::sim {
namespace {

// Reads `fd` to its end; the errno of a failed read, or 0.
int read_all(int fd, std::string* text) {
  // A directory opens for reading but every read fails; say so at once.
  struct stat info {};
  if (::fstat(fd, &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text->append(buffer, static_cast<std::size_t>(got));
  }
}

bool read_outcome(int failure, const std::string& source, std::string* text, std::string* error) {
  if (failure == 0) return true;
  *error = "cannot read the script " + source + ": " + std::strerror(failure);
  text->clear();
  return false;
}

}  // namespace

bool read_script_file(const std::string& path, std::string* text, std::string* error) {
  text->clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return read_outcome(errno, path, text, error);
  const int failure = read_all(fd, text);
  ::close(fd);
  return read_outcome(failure, path, text, error);
}

bool read_script_stdin(std::string* text, std::string* error) {
  text->clear();
  return read_outcome(read_all(STDIN_FILENO, text), "on standard input", text, error);
}

}  // namespace vx::sim
