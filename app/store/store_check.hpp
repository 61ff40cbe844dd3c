#pragma once
// What lies at the store's path, found out before anything is written to it.
// A file the player points the game at may be another program's database;
// switching it to a write-ahead log or adding our table would change it for
// good, so the game decides first whether the file is its own and only then
// changes anything.

#include <cstddef>
#include <string>

struct sqlite3;

namespace vx {

enum class StoreFileKind {
  // Nothing there, or an empty file: a store is to be made in it.
  none,
  // An SQLite database holding the game's table and nothing else, or no
  // table at all.
  store,
  // Not a database, cut short or damaged: to be set aside.
  damaged,
  // A sound database holding something besides the game's table, or a
  // `store` of another shape: another program's file.
  foreign,
  // Cannot be looked at (a directory, a device, no permission to read): to
  // be left alone.
  unusable,
};

struct StoreFileCheck {
  StoreFileKind kind = StoreFileKind::none;
  // Whether the game's table is there (kind store).
  bool has_table = false;
  // What was found, naming the file; empty for none and store.
  std::string reason;
};

// Looks at the file at `path` without changing a byte of it and without
// leaving any new file beside it: its size and header, then its schema and
// its pages. A file alone is read as immutable (no lock, no journal or
// shared-memory file made); a file with a log or shared-memory file beside
// it may be in use and is read under a lock with the log applied. The
// connection that later opens the file for writing checks again. `vfs`
// names the SQLite VFS to use (null: the default).
StoreFileCheck check_store_file(const std::string& path, const char* vfs);

// The same check of schema and pages on an open connection.
StoreFileCheck check_store_database(sqlite3* db, const std::string& path);

// Opens `path` read-only as a file that cannot change: no lock is taken and
// no journal or shared-memory file is made; a log beside it is not read.
// The connection is returned through `db` even on failure, to be closed.
int open_immutable(const std::string& path, const char* vfs, sqlite3** db);

// The text of `raw` (a name found in a file) fit to show in one line: control
// bytes replaced by '?', cut at `limit` bytes.
std::string printable(const std::string& raw, std::size_t limit = 60);

}  // namespace vx
