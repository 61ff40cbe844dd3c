/*
 * Prepares a store file for use by its owner and moves an unreadable one out of the way together
 * with its SQLite side files. The functions share no state: each works from a path, reports
 * through its return value and puts the reason in a string the caller passes in. That string is
 * written only on failure, so the result has to be looked at first.
 */
#include "app/store/store_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace vx {
namespace {

namespace fs = std::filesystem;

// A stale journal left next to a fresh store file would be replayed into it,
// so the journals travel with the file they belong to.
constexpr const char* kJournalSuffixes[] = {"-wal", "-journal", "-shm"};

// Looks at a link itself, not its target: a dangling link still counts as present, and a rename
// would replace it.
bool present(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The side names count too, or moving a journal could overwrite one left from an earlier set-aside
// file.
bool taken(const std::string& name) {
  if (present(name)) return true;
  for (const char* suffix : kJournalSuffixes)
    if (present(name + suffix)) return true;
  return false;
}

std::string utc_stamp() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

}  // namespace

bool ensure_owner_only_file(const std::string& path, std::string* error) {
  // O_EXCL makes creation and the test for an existing file one step, and the mode applies from
  // the first moment. A file already there keeps its mode.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  if (errno == EEXIST) return true;
  *error = "cannot create " + path + ": " + std::strerror(errno);
  return false;
}

bool tighten_to_owner_only(const std::string& path, std::string* error) {
  constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
  for (const std::string& file : {path, path + "-wal", path + "-journal", path + "-shm"}) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    const mode_t mode = info.st_mode & 07777;
    // Permissions are only taken away: 0644 has 0044 to spare and becomes 0600, while 0400 stays
    // 0400.
    if ((mode & ~kOwnerOnly) == 0) continue;
    if (::chmod(file.c_str(), mode & kOwnerOnly) != 0) {
      *error = "cannot make " + file + " private to its owner: " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

bool may_write_store(const std::string& path, std::string* why) {
  // The effective ids, which are what opening the file is checked against.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    *why = "the file is read-only";
    return false;
  }
  fs::path dir = fs::path(path).parent_path();
  // A bare file name has an empty parent path, which stands for the current directory.
  if (dir.empty()) dir = ".";
  // SQLite keeps its log and journal beside the file: without them nothing
  // can be committed.
  if (::faccessat(AT_FDCWD, dir.c_str(), W_OK, AT_EACCESS) != 0) {
    *why = "its directory " + dir.string() + " cannot be written";
    return false;
  }
  return true;
}

std::string set_aside_file(const std::string& path, std::string* error) {
  const std::string base = path + ".unreadable-" + utc_stamp();
  std::string target = base;
  for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);

  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    *error = "cannot rename " + path + " to " + target + ": " + ec.message();
    return {};
  }
  for (const char* suffix : kJournalSuffixes) {
    if (!present(path + suffix)) continue;
    fs::rename(path + suffix, target + suffix, ec);
    // The main file has already moved by now and is not moved back, so an empty result can also
    // mean that `path` is vacant.
    if (ec) {
      *error = "moved " + path + " to " + target + " but cannot move its journal " + path + suffix +
               ": " + ec.message();
      return {};
    }
  }
  return target;
}

}  // namespace vx
