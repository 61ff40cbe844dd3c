#pragma once
// The persistent store in an SQLite file: one row per key with its type
// ("int", "float" or "string") in the table `store`, so a player can look at
// it with the sqlite3 shell.
//
// Every write outside a batch is committed at once, so another connection on
// the same file (the next start of the game) sees it. A batch is one
// transaction. A write the disk refuses (full, read-only, locked) is logged
// and kept in memory: this run goes on seeing it, and the next write tries to
// commit it again, together with its own. A store opened read-only keeps
// every write in memory for the run and says so once, when it is opened.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/store/sqlite_statement.hpp"
#include "platform/store.hpp"

struct sqlite3;

namespace vx {

class SqliteStore : public Store {
 public:
  enum class Failure {
    none,
    // The file is not a database, is cut short or damaged: it should be set
    // aside.
    unreadable,
    // The file is a sound database of another program (it holds more than
    // the game's table, or a `store` of another shape). Nothing in it was
    // changed; it is never to be written.
    foreign,
    // The file cannot be made or opened (directory not writable, locked, a
    // directory in its place); the file, if any, must be left alone.
    unavailable,
  };
  struct Opened {
    std::unique_ptr<SqliteStore> store;  // empty unless failure is none
    Failure failure = Failure::none;
    // Why it failed; for an opened store, a warning worth showing (read-only
    // file) or empty.
    std::string reason;
  };

  // How long a write waits for another program (an sqlite3 shell in the
  // middle of a change) to release the file. Short, because the game thread
  // waits meanwhile and a refused write is kept and tried again anyway.
  static constexpr int kDefaultBusyTimeoutMs = 250;

  // Opens the store file at `path`, creating it with owner-only permissions
  // when missing. Nothing is written to the file before it is known to be
  // the game's own (see store_check.hpp). A store that may not be written
  // (read-only file or directory) is opened read-only: the writes of the run
  // are kept in memory, and `reason` says so. `vfs` names the SQLite VFS to
  // open it with (null: the default).
  static Opened open(const std::string& path, int busy_timeout_ms = kDefaultBusyTimeoutMs,
                     const char* vfs = nullptr);

  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;
  // Tries once more to commit writes held back by a failure, and logs what
  // could not be kept.
  ~SqliteStore() override;

  bool has(const std::string& key) const override;
  int get_int(const std::string& key) const override;
  float get_float(const std::string& key) const override;
  std::string get_string(const std::string& key) const override;
  void set_int(const std::string& key, int value) override;
  void set_float(const std::string& key, float value) override;
  void set_string(const std::string& key, const std::string& value) override;
  void delete_all() override;
  std::vector<std::string> keys() const override;
  StoreType type_of(const std::string& key) const override;
  void begin_batch() override;
  void end_batch() override;

  const std::string& path() const { return path_; }
  // Whether the file is only read: nothing of this run reaches it.
  bool read_only() const { return read_only_; }
  // Writes not yet committed: those of an open batch, refused by the disk,
  // or made on a read-only store.
  std::size_t pending_writes() const { return pending_.size() + (pending_wipe_ ? 1 : 0); }

 private:
  using Value = std::variant<int, float, std::string>;
  struct CloseDb {
    void operator()(sqlite3* db) const;
  };

  SqliteStore(std::string path, std::unique_ptr<sqlite3, CloseDb> db, bool read_only);
  static Opened open_for_writing(const std::string& path, int busy_timeout_ms, const char* vfs);
  static Opened open_read_only(const std::string& path, const char* vfs, const std::string& why);
  int prepare_statements();
  // Whether `key` exists, pending writes first. `value` stays empty for a
  // row whose type this program does not know, or that cannot be read.
  bool find(const std::string& key, std::optional<Value>* value) const;
  template <class T>
  T read(const std::string& key, const char* type_name) const;
  void write(const std::string& key, Value value);
  // Commits the pending writes in one transaction; false (logged) when the
  // disk refuses them, which keeps them pending.
  bool flush();
  bool run(SqliteStatement& statement);
  void roll_back();

  std::string path_;
  std::unique_ptr<sqlite3, CloseDb> db_;
  mutable SqliteStatement select_;
  mutable SqliteStatement select_keys_;
  SqliteStatement upsert_;
  SqliteStatement delete_all_;
  SqliteStatement begin_;
  SqliteStatement commit_;
  SqliteStatement rollback_;
  int batch_depth_ = 0;
  std::map<std::string, Value> pending_;
  bool pending_wipe_ = false;
  bool failing_ = false;
  bool read_only_ = false;
};

}  // namespace vx
