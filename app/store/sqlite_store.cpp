#include "app/store/sqlite_store.hpp"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <utility>

#include "app/store/store_check.hpp"
#include "app/store/store_file.hpp"
#include "platform/log.hpp"

namespace vx {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS store("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

bool damaged(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string message_of(sqlite3* db) { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

// Runs a statement without parameters; returns the text of the first column
// of its first row (if any) through `first`.
int run_constant(sqlite3* db, const char* sql, std::string* first = nullptr) {
  SqliteStatement statement;
  int rc = statement.prepare(db, sql);
  if (rc != SQLITE_OK) return rc;
  rc = statement.step();
  if (rc == SQLITE_ROW && first != nullptr) *first = statement.column_text(0);
  while (rc == SQLITE_ROW) rc = statement.step();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

const char* type_name(const std::variant<int, float, std::string>& value) {
  switch (value.index()) {
    case 0:
      return "int";
    case 1:
      return "float";
    default:
      return "string";
  }
}

int narrow_int(std::int64_t value, const std::string& key) {
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    log::warning("store: " + key + " holds " + std::to_string(value) +
                 ", out of range for an int; reading the nearest int");
    return value < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  }
  return static_cast<int>(value);
}

float narrow_float(double value, const std::string& key) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (std::isnan(value) || value > kMax || value < -kMax) {
    log::warning("store: " + key + " holds a value out of range for a float; reading 0");
    return 0;
  }
  return static_cast<float>(value);
}

}  // namespace

void SqliteStore::CloseDb::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

namespace {

SqliteStore::Opened failed(SqliteStore::Failure failure, std::string reason) {
  SqliteStore::Opened out;
  out.failure = failure;
  out.reason = std::move(reason);
  return out;
}

SqliteStore::Failure failure_of(StoreFileKind kind) {
  switch (kind) {
    case StoreFileKind::damaged:
      return SqliteStore::Failure::unreadable;
    case StoreFileKind::foreign:
      return SqliteStore::Failure::foreign;
    case StoreFileKind::unusable:
      return SqliteStore::Failure::unavailable;
    default:
      return SqliteStore::Failure::none;
  }
}

bool non_empty(const std::string& path) {
  std::error_code ec;
  return std::filesystem::file_size(path, ec) > 0 && !ec;
}

}  // namespace

SqliteStore::Opened SqliteStore::open(const std::string& path, int busy_timeout_ms,
                                      const char* vfs) {
  // Looked at first, changing nothing: a file that is not the game's own is
  // never written to, and one that is set aside keeps every byte.
  const StoreFileCheck check = check_store_file(path, vfs);
  if (check.kind != StoreFileKind::none && check.kind != StoreFileKind::store)
    return failed(failure_of(check.kind), check.reason);

  std::string error;
  if (check.kind == StoreFileKind::none && !ensure_owner_only_file(path, &error))
    return failed(Failure::unavailable, error);
  std::string why;
  if (!may_write_store(path, &why)) return open_read_only(path, vfs, why);
  return open_for_writing(path, busy_timeout_ms, vfs);
}

SqliteStore::Opened SqliteStore::open_for_writing(const std::string& path, int busy_timeout_ms,
                                                  const char* vfs) {
  // No SQLITE_OPEN_CREATE: the file was made with the right permissions, and
  // must not be made again by SQLite with others.
  const std::string shared_memory = path + "-shm";
  const bool had_shared_memory = std::filesystem::exists(shared_memory);
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, vfs);
  std::unique_ptr<sqlite3, CloseDb> db(raw);
  if (rc != SQLITE_OK)
    return failed(Failure::unavailable, "cannot open " + path + ": " + message_of(db.get()));
  // Until the file is accepted, closing it must not fold a log left beside
  // it into the file: a file set aside keeps its bytes and its log.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db.get(), busy_timeout_ms);

  // Once more, now with the log or journal beside the file applied. Reading
  // a log makes its shared-memory index; a file that is not accepted is left
  // without it, as it was found.
  const StoreFileCheck check = check_store_database(db.get(), path);
  if (check.kind != StoreFileKind::store) {
    db.reset();
    std::error_code ec;
    if (!had_shared_memory) std::filesystem::remove(shared_memory, ec);
    return failed(failure_of(check.kind), check.reason);
  }

  std::string error;
  // The log and shared-memory files SQLite makes take the file's permissions.
  if (!tighten_to_owner_only(path, &error)) log::warning("store: " + error);

  // Write-ahead log with a sync at every commit: a commit costs one append
  // and one fsync, and the game commits only a handful of times per battle,
  // so nothing is gained by syncing less. A crash or power cut then leaves
  // the last committed snapshot, never a half-written save. The log also
  // lets a player read the file with the sqlite3 shell while the game runs
  // without blocking its saves. Where the log is not possible (a file system
  // without shared memory) SQLite keeps its rollback journal, which is just
  // as safe.
  std::string mode;
  run_constant(db.get(), "PRAGMA journal_mode=WAL", &mode);
  if (mode != "wal") log::info("store: " + path + " keeps a rollback journal (" + mode + ")");
  rc = run_constant(db.get(), "PRAGMA synchronous=FULL");
  if (rc == SQLITE_OK) rc = run_constant(db.get(), kCreateTable);
  if (rc != SQLITE_OK)
    return failed(damaged(rc) ? Failure::unreadable : Failure::unavailable,
                  "cannot prepare " + path + ": " + message_of(db.get()));
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  std::unique_ptr<SqliteStore> store(new SqliteStore(path, std::move(db), false));
  rc = store->prepare_statements();
  if (rc != SQLITE_OK)
    return failed(Failure::unavailable,
                  "cannot use the store in " + path + ": " + message_of(store->db_.get()));
  Opened out;
  out.store = std::move(store);
  return out;
}

SqliteStore::Opened SqliteStore::open_read_only(const std::string& path, const char* vfs,
                                                const std::string& why) {
  // Where nothing may be written SQLite cannot make the shared-memory file a
  // log needs, and would refuse even to read. Without a log or journal
  // beside it the file is read as it stands, taking no lock; with one, it is
  // read with the log applied, which SQLite can do only where the
  // shared-memory file is already there.
  const bool logged = non_empty(path + "-wal") || non_empty(path + "-journal");
  sqlite3* raw = nullptr;
  int rc = logged ? sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, vfs)
                  : open_immutable(path, vfs, &raw);
  std::unique_ptr<sqlite3, CloseDb> db(raw);
  const std::string cannot = "the store file " + path + " cannot be written (" + why + ")";
  if (rc != SQLITE_OK)
    return failed(Failure::unavailable, cannot + " nor opened: " + message_of(db.get()));

  const StoreFileCheck check = check_store_database(db.get(), path);
  if (check.kind != StoreFileKind::store) {
    // Damaged or foreign, but it cannot be set aside where nothing may be
    // written: it is left as it is.
    return failed(check.kind == StoreFileKind::foreign ? Failure::foreign : Failure::unavailable,
                  check.reason);
  }
  if (!check.has_table) return failed(Failure::unavailable, cannot + " and holds no saved game");
  std::string error;
  if (!tighten_to_owner_only(path, &error)) log::warning("store: " + error);

  std::unique_ptr<SqliteStore> store(new SqliteStore(path, std::move(db), true));
  rc = store->prepare_statements();
  if (rc != SQLITE_OK)
    return failed(Failure::unavailable,
                  cannot + ", and reading it fails: " + message_of(store->db_.get()));
  Opened out;
  out.store = std::move(store);
  out.reason = cannot +
               "; playing on with what it holds, but progress made from now on will not "
               "be kept";
  return out;
}

SqliteStore::SqliteStore(std::string path, std::unique_ptr<sqlite3, CloseDb> db, bool read_only)
    : path_(std::move(path)), db_(std::move(db)), read_only_(read_only) {}

SqliteStore::~SqliteStore() {
  // A read-only store said when it was opened that nothing would be kept.
  if (read_only_) return;
  if (batch_depth_ > 0) log::warning("store: closing " + path_ + " inside a batch; saving it");
  if (!flush())
    log::error("store: closing " + path_ + " with " + std::to_string(pending_writes()) +
               " change(s) that could not be saved");
}

int SqliteStore::prepare_statements() {
  sqlite3* db = db_.get();
  const std::pair<SqliteStatement*, const char*> all[] = {
      {&select_, "SELECT type, value FROM store WHERE key = ?1"},
      {&select_keys_, "SELECT key FROM store ORDER BY key"},
      {&upsert_, "INSERT OR REPLACE INTO store(key, type, value) VALUES(?1, ?2, ?3)"},
      {&delete_all_, "DELETE FROM store"},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (const auto& [statement, sql] : all) {
    int rc = statement->prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

bool SqliteStore::find(const std::string& key, std::optional<Value>* value) const {
  value->reset();
  if (auto it = pending_.find(key); it != pending_.end()) {
    *value = it->second;
    return true;
  }
  if (pending_wipe_) return false;

  SqliteStatement::Use use(select_);
  select_.bind(1, key);
  int rc = select_.step();
  if (rc == SQLITE_DONE) return false;
  if (rc != SQLITE_ROW) {
    log::warning("store: cannot read " + key + " from " + path_ + ": " + message_of(db_.get()) +
                 "; reading the default");
    return false;
  }
  const std::string type = select_.column_text(0);
  if (type == "int") {
    *value = narrow_int(select_.column_int(1), key);
  } else if (type == "float") {
    *value = narrow_float(select_.column_double(1), key);
  } else if (type == "string") {
    *value = select_.column_text(1);
  } else {
    log::warning("store: " + key + " has the unknown type \"" + type + "\"");
  }
  return true;
}

template <class T>
T SqliteStore::read(const std::string& key, const char* type_name) const {
  std::optional<Value> value;
  if (!find(key, &value)) return T{};
  if (value)
    if (const T* typed = std::get_if<T>(&*value)) return *typed;
  log::warning("store: key " + key + " is not stored as " + type_name + "; reading the default");
  return T{};
}

bool SqliteStore::has(const std::string& key) const {
  std::optional<Value> value;
  return find(key, &value);
}

int SqliteStore::get_int(const std::string& key) const { return read<int>(key, "int"); }

float SqliteStore::get_float(const std::string& key) const { return read<float>(key, "float"); }

std::string SqliteStore::get_string(const std::string& key) const {
  return read<std::string>(key, "string");
}

std::vector<std::string> SqliteStore::keys() const {
  std::set<std::string> all;
  if (!pending_wipe_) {
    SqliteStatement::Use use(select_keys_);
    int rc = select_keys_.step();
    for (; rc == SQLITE_ROW; rc = select_keys_.step()) all.insert(select_keys_.column_text(0));
    if (rc != SQLITE_DONE)
      log::warning("store: cannot list the keys of " + path_ + ": " + message_of(db_.get()));
  }
  for (const auto& [key, value] : pending_) all.insert(key);
  return {all.begin(), all.end()};
}

StoreType SqliteStore::type_of(const std::string& key) const {
  std::optional<Value> value;
  if (!find(key, &value) || !value) return StoreType::none;
  switch (value->index()) {
    case 0:
      return StoreType::int_value;
    case 1:
      return StoreType::float_value;
    default:
      return StoreType::string_value;
  }
}

void SqliteStore::set_int(const std::string& key, int value) { write(key, value); }

void SqliteStore::set_float(const std::string& key, float value) { write(key, value); }

void SqliteStore::set_string(const std::string& key, const std::string& value) {
  write(key, value);
}

void SqliteStore::delete_all() {
  pending_.clear();
  pending_wipe_ = true;
  if (batch_depth_ == 0) flush();
}

void SqliteStore::begin_batch() { ++batch_depth_; }

void SqliteStore::end_batch() {
  if (batch_depth_ == 0) {
    log::warning("store: a batch was ended that was never begun");
    return;
  }
  if (--batch_depth_ == 0) flush();
}

void SqliteStore::write(const std::string& key, Value value) {
  pending_[key] = std::move(value);
  if (batch_depth_ == 0) flush();
}

bool SqliteStore::run(SqliteStatement& statement) {
  SqliteStatement::Use use(statement);
  int rc = statement.step();
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

void SqliteStore::roll_back() {
  if (sqlite3_get_autocommit(db_.get()) == 0) run(rollback_);
}

bool SqliteStore::flush() {
  if (pending_.empty() && !pending_wipe_) return true;
  if (read_only_) return false;
  bool ok = run(begin_);
  if (ok && pending_wipe_) ok = run(delete_all_);
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    SqliteStatement::Use use(upsert_);
    upsert_.bind(1, it->first);
    upsert_.bind(2, type_name(it->second));
    std::visit(
        [this](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int>) {
            upsert_.bind(3, static_cast<std::int64_t>(v));
          } else if constexpr (std::is_same_v<T, float>) {
            upsert_.bind(3, static_cast<double>(v));
          } else {
            upsert_.bind(3, std::string_view(v));
          }
        },
        it->second);
    ok = upsert_.step() == SQLITE_DONE;
  }
  if (ok) ok = run(commit_);
  if (!ok) {
    const std::string why = message_of(db_.get());
    roll_back();
    std::string what = pending_wipe_ ? "the wipe of the store" : "";
    if (!pending_.empty()) {
      if (!what.empty()) what += " and ";
      what += pending_.size() == 1 ? pending_.begin()->first
                                   : std::to_string(pending_.size()) + " values";
    }
    log::error("store: cannot save " + what + " to " + path_ + ": " + why +
               "; keeping it for this run and trying again at the next save");
    failing_ = true;
    return false;
  }
  pending_.clear();
  pending_wipe_ = false;
  if (failing_) log::info("store: the changes held back are now saved to " + path_);
  failing_ = false;
  return true;
}

}  // namespace vx
