#include "app/store/store_check.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "app/store/sqlite_statement.hpp"

namespace vx {
namespace {

// Every SQLite database begins with these 16 bytes; the page size follows.
constexpr char kMagic[] = "SQLite format 3";
constexpr std::size_t kHeaderSize = 100;
constexpr const char* kColumns[] = {"key", "type", "value"};

StoreFileCheck found(StoreFileKind kind, std::string reason) {
  StoreFileCheck check;
  check.kind = kind;
  check.reason = std::move(reason);
  return check;
}

bool damaged_code(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A failure of SQLite while looking: damage, or something that keeps us from
// looking at all (locked, no memory, an I/O error).
StoreFileCheck sqlite_failure(int rc, sqlite3* db, const std::string& path) {
  const std::string why = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
  return damaged_code(rc) ? found(StoreFileKind::damaged, "cannot read " + path + ": " + why)
                          : found(StoreFileKind::unusable, "cannot look into " + path + ": " + why);
}

bool equal_ignoring_case(const std::string& a, const char* b) {
  return sqlite3_stricmp(a.c_str(), b) == 0;
}

// How long the look waits for another connection to finish a write.
constexpr int kBusyTimeoutMs = 250;

bool present(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool non_empty_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

// Percent-encodes `path` for an SQLite URI filename, so that no character of
// it ("?", "#", "%") is read as part of the URI.
std::string uri_of(const std::string& path) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string uri = "file:";
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '.' || c == '-' || c == '_';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

// The size and header of the file, before SQLite sees it: SQLite takes a
// file shorter than one page for an empty database and would write over it.
StoreFileCheck check_header(const std::string& path, const struct stat& info) {
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  const std::string bytes = " (" + std::to_string(size) + " bytes)";
  if (size < kHeaderSize) return found(StoreFileKind::damaged, path + " is not a database" + bytes);
  std::array<unsigned char, kHeaderSize> header{};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return found(StoreFileKind::unusable, "cannot read " + path + ": " + std::strerror(errno));
  const ssize_t got = ::read(fd, header.data(), header.size());
  ::close(fd);
  if (got != static_cast<ssize_t>(header.size()))
    return found(StoreFileKind::unusable, "cannot read the header of " + path);
  if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0)
    return found(StoreFileKind::damaged, path + " is not an SQLite database" + bytes);
  const unsigned stored = header[16] << 8 | header[17];
  const std::uintmax_t page = stored == 1 ? 65536 : stored;
  if (page < 512 || page > 65536 || (page & (page - 1)) != 0)
    return found(StoreFileKind::damaged, path + " has a damaged header");
  if (size % page != 0)
    return found(StoreFileKind::damaged, path + " is cut short" + bytes + ", its pages being " +
                                             std::to_string(page) + " bytes");
  return found(StoreFileKind::store, "");
}

}  // namespace

std::string printable(const std::string& raw, std::size_t limit) {
  std::string out;
  for (unsigned char c : raw) {
    if (out.size() >= limit) return out + "...";
    out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  }
  return out;
}

StoreFileCheck check_store_database(sqlite3* db, const std::string& path) {
  // The schema first: another program's large database is told apart
  // without reading all of its pages.
  StoreFileCheck check = found(StoreFileKind::store, "");
  {
    SqliteStatement schema;
    int rc = schema.prepare(db, "SELECT type, name FROM sqlite_master");
    if (rc != SQLITE_OK) return sqlite_failure(rc, db, path);
    for (rc = schema.step(); rc == SQLITE_ROW; rc = schema.step()) {
      const std::string type = schema.column_text(0);
      const std::string name = schema.column_text(1);
      // SQLite's own objects: the index of our key, statistics.
      if (sqlite3_strnicmp(name.c_str(), "sqlite_", 7) == 0) continue;
      if (type == "table" && equal_ignoring_case(name, "store")) {
        check.has_table = true;
        continue;
      }
      return found(StoreFileKind::foreign, path +
                                               " is a database of another program: it holds the " +
                                               printable(type) + " \"" + printable(name) + "\"");
    }
    if (rc != SQLITE_DONE) return sqlite_failure(rc, db, path);
  }
  if (check.has_table) {
    SqliteStatement columns;
    int rc = columns.prepare(db, "SELECT name FROM pragma_table_info('store')");
    if (rc != SQLITE_OK) return sqlite_failure(rc, db, path);
    std::vector<std::string> names;
    for (rc = columns.step(); rc == SQLITE_ROW; rc = columns.step())
      names.push_back(columns.column_text(0));
    if (rc != SQLITE_DONE) return sqlite_failure(rc, db, path);
    bool fits = names.size() == std::size(kColumns);
    for (std::size_t i = 0; fits && i < names.size(); ++i)
      fits = equal_ignoring_case(names[i], kColumns[i]);
    if (!fits) {
      std::string listed;
      for (const std::string& n : names) listed += (listed.empty() ? "" : ", ") + printable(n);
      return found(StoreFileKind::foreign, path + " is a database of another program: its table " +
                                               "\"store\" has the columns (" + listed +
                                               "), not (key, type, value)");
    }
  }

  SqliteStatement integrity;
  int rc = integrity.prepare(db, "PRAGMA integrity_check");
  if (rc != SQLITE_OK) return sqlite_failure(rc, db, path);
  rc = integrity.step();
  if (rc != SQLITE_ROW) return sqlite_failure(rc, db, path);
  const std::string first = integrity.column_text(0);
  if (first != "ok")
    return found(StoreFileKind::damaged, "cannot read " + path + ": " + printable(first));
  return check;
}

StoreFileCheck check_store_file(const std::string& path, const char* vfs) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return found(StoreFileKind::none, "");
    return found(StoreFileKind::unusable, "cannot look at " + path + ": " + std::strerror(errno));
  }
  if (S_ISDIR(info.st_mode))
    return found(StoreFileKind::unusable, path + " is a directory, not a store file");
  if (!S_ISREG(info.st_mode)) return found(StoreFileKind::unusable, path + " is not a plain file");
  if (info.st_size == 0) {
    // An empty file with a log beside it may hold the game's first writes,
    // still in the log: the opening for writing looks at it.
    const bool logged = non_empty_file(path + "-wal") || non_empty_file(path + "-journal");
    return found(logged ? StoreFileKind::store : StoreFileKind::none, "");
  }
  StoreFileCheck header = check_header(path, info);
  if (header.kind != StoreFileKind::store) return header;

  // A log or shared-memory file beside it means another connection (the game
  // started twice, the sqlite3 shell) may be writing it: it is read under a
  // lock, with the log applied, so that a page caught in the middle of a
  // write is not taken for damage. The shared-memory index this makes is
  // removed again unless the file is the game's own.
  const std::string shared_memory = path + "-shm";
  const bool had_shared_memory = present(shared_memory);
  const bool live = had_shared_memory || present(path + "-wal");
  sqlite3* db = nullptr;
  const int rc = live ? sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, vfs)
                      : open_immutable(path, vfs, &db);
  if (rc == SQLITE_OK) sqlite3_busy_timeout(db, kBusyTimeoutMs);
  StoreFileCheck check =
      rc == SQLITE_OK ? check_store_database(db, path) : sqlite_failure(rc, db, path);
  sqlite3_close_v2(db);
  if (live && !had_shared_memory && check.kind != StoreFileKind::store)
    ::unlink(shared_memory.c_str());
  return check;
}

int open_immutable(const std::string& path, const char* vfs, sqlite3** db) {
  return sqlite3_open_v2((uri_of(path) + "?immutable=1").c_str(), db,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
}

}  // namespace vx
