/*
 * Picks the data directory from the environment, creates it and narrows it to its owner on every
 * call, even when it already existed.
 */
#include "app/store/store_paths.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/log.hpp"

namespace vx {

std::string data_directory() {
  namespace fs = std::filesystem;
  fs::path base;
  // An empty or relative XDG_DATA_HOME counts as unset, and HOME is tried next.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    base = fs::path(home) / ".local" / "share";
  } else {
    log::error("no home directory (HOME is not set); cannot keep saved games");
    return {};
  }
  fs::path dir = base / "vantorix";
  std::error_code ec;
  // Makes missing parents too; an existing directory is no error.
  fs::create_directories(dir, ec);
  if (ec) {
    log::error("cannot create " + dir.string() + ": " + ec.message());
    return {};
  }
  // Owner only: saves are the player's business.
  ::chmod(dir.c_str(), S_IRWXU);
  return dir.string();
}

}  // namespace vx
