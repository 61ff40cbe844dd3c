// Opening the store on files the game did not make, or may not write: it
// looks before it changes anything, keeps the player's bytes, and plays on.
#include "app/store/open_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/store/sqlite_store.hpp"
#include "platform/memory_store.hpp"
#include "state/the_variables.hpp"
#include "tests/app/as_player.hpp"
#include "tests/app/store_files.hpp"
#include "tests/state/store_test_support.hpp"

namespace vx {
namespace {

namespace fs = std::filesystem;
using testing::AsPlayer;
using testing::files_in;
using testing::LogCapture;
using testing::RawConnection;
using testing::read_file;
using testing::run_game_setup;
using testing::TempDir;
using testing::write_file;
using Files = std::map<std::string, std::string>;
using V = TheVariables;

// The game's table spelled out in SQL, so that a test can put it into a database next to things
// the game did not make.
constexpr const char* kOurTable =
    "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;";

// Databases of other programs, and stores of another shape.
struct Foreign {
  const char* what;
  const char* sql;
  // Left as a crash leaves it: changes still in the write-ahead log.
  bool with_log;
};
// The text in `what` is more than a label: make_foreign() creates the game's table first when it
// contains "our table". The trigger entry needs that, as its SQL refers to a table named store.
const Foreign kForeign[] = {
    {"another program's table",
     "CREATE TABLE customers(id INTEGER PRIMARY KEY, name TEXT);"
     "INSERT INTO customers(name) VALUES('Ada'), ('Brahe');",
     false},
    {"our table beside another", "CREATE TABLE notes(text); INSERT INTO notes VALUES('keep');",
     false},
    {"a store with other columns",
     "CREATE TABLE store(id INTEGER, name TEXT, price REAL); INSERT INTO store VALUES(1, 'a', 2);",
     false},
    {"a view named store",
     "CREATE VIEW store AS SELECT 'VX_guide' AS key, 'int' AS type, 0 AS value;", false},
    {"a trigger on our table",
     "CREATE TABLE log(k); CREATE TRIGGER keep AFTER INSERT ON store BEGIN INSERT INTO log "
     "VALUES(new.key); END;",
     false},
    {"another program's table, with its log",
     "CREATE TABLE orders(n); INSERT INTO orders VALUES(1), (2), (3);", true},
};

// Makes the database of `f` at `path`. One with a log is copied while its
// connection is still open, as a crash would leave it, without its
// shared-memory file.
void make_foreign(const Foreign& f, const std::string& path) {
  const bool ours_too = std::string(f.what).find("our table") != std::string::npos;
  if (!f.with_log) {
    RawConnection db(path);
    if (ours_too) {
      ASSERT_EQ(db.exec(kOurTable), SQLITE_OK);
    }
    ASSERT_EQ(db.exec(f.sql), SQLITE_OK) << f.what;
    return;
  }
  // Declared before the connection and so destroyed after it: the directory outlives the database
  // that is open in it.
  TempDir live;
  const std::string source = live.file("live.db");
  RawConnection db(source);
  // In this mode the changes stay in live.db-wal until a checkpoint. Closing the last connection
  // would run one and delete the log, which is why both files are copied before this function
  // returns.
  ASSERT_EQ(db.exec("PRAGMA journal_mode=WAL"), SQLITE_OK);
  ASSERT_EQ(db.exec(f.sql), SQLITE_OK) << f.what;
  fs::copy_file(source, path);
  fs::copy_file(source + "-wal", path + "-wal");
}

// What a set-aside left in `dir`: each file named `base`.unreadable-...
// (with its journal suffix) by the part after the stamp, with its bytes.
Files set_aside_in(const std::string& dir, const std::string& base) {
  Files out;
  for (const auto& [name, bytes] : files_in(dir)) {
    // Searching backwards from position 0 makes this a prefix test; it passes over the new store
    // that now stands under the old name.
    if (name.rfind(base + ".unreadable-", 0) != 0) continue;
    std::string suffix;
    for (const char* s : {"-wal", "-journal", "-shm"})
      if (name.size() > std::string(s).size() &&
          name.compare(name.size() - std::string(s).size(), std::string::npos, s) == 0)
        suffix = s;
    // Leaving out the stamp turns a name such as "vantorix.db.unreadable-1-wal" back into
    // "vantorix.db-wal", so the result can be compared directly with a listing taken before the
    // opening. Two set-asides in one directory would share a key, so each case uses a fresh
    // directory.
    out[base + suffix] = bytes;
  }
  return out;
}

// TheVariables is static state shared by the whole test program, so it is reset on both sides of a
// test to keep one test's settings out of the next.
class OpenStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_the_variables(); }
  void TearDown() override { reset_the_variables(); }

  // Opens the store at the player's default path, in `dir`.
  std::unique_ptr<Store> open_default(const TempDir& dir, std::string* message) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the pointer from getenv may no longer hold the old value after
    // setenv.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    // The variable is needed only during this call, so it is put back, or removed if it was not
    // set, before the store is returned.
    auto store = open_store("", message);
    if (old != nullptr)
      ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    return store;
  }

  // The read-only test clears this and then counts the warnings and errors it has gathered.
  LogCapture log_;
};

TEST_F(OpenStoreTest, AnotherProgramsDatabaseNamedByThePlayerIsRefusedAndLeftUntouched) {
  for (const Foreign& f : kForeign) {
    SCOPED_TRACE(f.what);
    TempDir dir;
    const std::string path = dir.file("theirs.db");
    make_foreign(f, path);
    // Taken after the database is made, so for the entry with a log it holds the -wal file too.
    const Files before = files_in(dir.path());
    std::string message;
    auto store = open_store(path, &message);
    // A path the player named gets no store at all, whereas the next test expects a fresh one at
    // the game's own path.
    EXPECT_EQ(store, nullptr);
    EXPECT_NE(message.find("another program"), std::string::npos) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find("untouched"), std::string::npos) << message;
    // Not a byte changed, and no journal or shared-memory file made.
    EXPECT_EQ(files_in(dir.path()), before);
  }
}

TEST_F(OpenStoreTest, AnotherProgramsDatabaseAtTheGamesOwnPathIsSetAsideByteForByte) {
  for (const Foreign& f : kForeign) {
    SCOPED_TRACE(f.what);
    TempDir home;
    const std::string dir = home.file("vantorix");
    // The default path under XDG_DATA_HOME is vantorix/vantorix.db, so the foreign file has to
    // stand exactly there to be met.
    fs::create_directory(dir);
    const std::string path = dir + "/vantorix.db";
    make_foreign(f, path);
    const Files before = files_in(dir);
    std::string message;
    auto store = open_default(home, &message);
    // The cast gives null both for a null store and for one of another class, so this also rules
    // out a store that lives only in memory.
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << message;
    // Equal maps mean that the log was moved together with its database and that the bytes of both
    // are unchanged.
    EXPECT_EQ(set_aside_in(dir, "vantorix.db"), before);
    EXPECT_NE(message.find("another program"), std::string::npos) << message;
    EXPECT_NE(message.find("first run"), std::string::npos) << message;
    run_game_setup(*store);
    // The same number of keys that setup leaves in an empty database, so nothing of the foreign
    // file was carried over.
    EXPECT_EQ(store->keys().size(), 30u);
  }
}

// A real store of the game, written and closed.
std::string bytes_of_a_store(const TempDir& dir) {
  const std::string path = dir.file("whole.db");
  {
    auto store = open_store(path, nullptr);
    run_game_setup(*store);
    // Declared after the store, so the batch ends, and its changes are handed over, before the
    // store closes.
    StoreBatch batch(*store);
    // Forty values of 200 bytes add 8,000 bytes, which helps the file past the three pages of 4096
    // bytes that the caller asserts.
    for (int i = 0; i < 40; ++i)
      store->set_string("VX_extra" + std::to_string(i), std::string(200, 'a' + i % 26));
  }
  // Read only after the block has closed the store, so that the last changes are in the main file
  // and not in a log beside it.
  return read_file(path);
}

TEST_F(OpenStoreTest, AFileTooShortForADatabaseIsSetAsideNotWrittenOver) {
  TempDir source;
  const std::string whole = bytes_of_a_store(source);
  ASSERT_GT(whole.size(), 3u * 4096u);
  // An SQLite header is 100 bytes long and starts with 16 bytes of which the last is zero, so
  // "SQLite format 3" is one byte short of it. The cuts then fall just before and at the end of
  // the header, inside the first page, one byte before its end at 4096, inside the second page,
  // and one byte before the end of the file.
  const std::string cases[] = {"x",
                               std::string(1, '\0'),
                               "SQLite format 3",
                               whole.substr(0, 99),
                               whole.substr(0, 100),
                               whole.substr(0, 512),
                               whole.substr(0, 4095),
                               whole.substr(0, 4096 + 100),
                               whole.substr(0, whole.size() - 1)};
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    TempDir dir;
    const std::string path = dir.file("vantorix.db");
    write_file(path, bytes);
    const Files before = files_in(dir.path());
    std::string message;
    // Although the path is named outright, a broken file is set aside and a new store opened,
    // where another program's database would be refused.
    auto store = open_store(path, &message);
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << message;
    EXPECT_EQ(set_aside_in(dir.path(), "vantorix.db"), before) << message;
    EXPECT_TRUE(store->keys().empty());
  }
}

TEST_F(OpenStoreTest, ADamagedStoreIsSetAsideWithItsLogByteForByte) {
  TempDir live;
  const std::string source = live.file("live.db");
  {
    auto store = open_store(source, nullptr);
    run_game_setup(*store);
    StoreBatch batch(*store);
    for (int i = 0; i < 30; ++i)
      store->set_string("VX_old" + std::to_string(i), std::string(400, 'o'));
  }
  // Stays open to the end of the test, because closing it would fold the log into the database and
  // remove the -wal file that is about to be copied.
  RawConnection writer(source);
  ASSERT_EQ(writer.exec("INSERT INTO store VALUES('VX_more', 'int', 1)"), SQLITE_OK);
  ASSERT_TRUE(fs::exists(source + "-wal"));
  // Makes sure that more than two pages lie behind the first one for the damage to cover.
  ASSERT_GT(fs::file_size(source), 3u * 4096u);
  // The log as a crash leaves it, beside a file damaged after its first page.
  TempDir dir;
  const std::string path = dir.file("vantorix.db");
  std::string bytes = read_file(source);
  // The first page is spared, so the file still begins like a proper database and a look at its
  // header alone would not reveal the damage.
  for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = '\x7f';
  write_file(path, bytes);
  fs::copy_file(source + "-wal", path + "-wal");
  const Files before = files_in(dir.path());

  std::string message;
  auto store = open_store(path, &message);
  ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << message;
  // The log goes aside with its database: it may hold changes that the main file lacks, and left
  // behind it would lie next to the new store under the same name.
  EXPECT_EQ(set_aside_in(dir.path(), "vantorix.db"), before);
  EXPECT_TRUE(store->keys().empty());
}

TEST_F(OpenStoreTest, AStoreThatMayNotBeWrittenIsReadAndSaysOnceThatNothingIsKept) {
  struct Case {
    const char* what;
    mode_t file_mode;
    mode_t dir_mode;
  };
  const Case cases[] = {
      {"directory read-only", 0600, 0500},
      {"file read-only", 0400, 0700},
      {"both read-only", 0400, 0500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed in each round, or the values read in the round before would still be in V and the
    // checks on them would pass without the file being read.
    reset_the_variables();
    TempDir home;
    const std::string dir = home.file("saves");
    fs::create_directory(dir);
    const std::string path = dir + "/vantorix.db";
    {
      auto store = open_store(path, nullptr);
      run_game_setup(*store);
      // These two values are looked for in V after the second opening, to show that the file was
      // really read.
      store->set_int("VX_guide", 0);
      store->set_string("VX_gametype", "Survival");
    }
    ASSERT_EQ(::chmod(path.c_str(), c.file_mode), 0);
    const Files before = files_in(dir);
    {
      // Ownership passes to the player before the directory's mode is narrowed, so the owner's
      // bits are the ones that count. Declared before the store, it is also destroyed after it,
      // and the store closes while still bound by the permissions.
      AsPlayer player(home.path());
      // A superuser who could not switch would simply write to the file, and the checks below
      // would fail for no fault of the store.
      if (!player.bound()) GTEST_SKIP() << "no unprivileged user to test permissions with";
      ASSERT_EQ(::chmod(dir.c_str(), c.dir_mode), 0);
      // Drops what the first, writable opening may have logged.
      log_.clear();
      std::string message;
      auto store = open_store(path, &message);
      auto* sqlite = dynamic_cast<SqliteStore*>(store.get());
      ASSERT_NE(sqlite, nullptr) << message;
      EXPECT_TRUE(sqlite->read_only());
      EXPECT_NE(message.find(path), std::string::npos) << message;
      EXPECT_NE(message.find("will not be kept"), std::string::npos) << message;
      // Setup brings the saved values into V here, even though nothing it writes can reach the
      // file.
      run_game_setup(*store);
      EXPECT_EQ(V::guide, 0);
      EXPECT_EQ(V::gametype, "Survival");
      // The run goes on with its own writes, and says nothing more of them.
      const std::size_t said = log_.count(LogLevel::warning) + log_.count(LogLevel::error);
      store->set_int("VX_guide", 1);
      {
        StoreBatch batch(*store);
        store->set_string("VX_status", "Saved");
      }
      // Changes can be read back while the game runs, though the comparison at the end of the
      // round shows that they never reached the file.
      EXPECT_EQ(store->get_int("VX_guide"), 1);
      EXPECT_EQ(store->get_string("VX_status"), "Saved");
      // Closed by hand before the count, so that a message given at closing is included, and
      // before the directory becomes writable again, so that closing meets the same limits.
      store.reset();
      EXPECT_EQ(log_.count(LogLevel::warning) + log_.count(LogLevel::error), said);
      ::chmod(dir.c_str(), 0700);
    }
    // The earlier listing had just the closed store in it, so this also shows that no log or
    // shared-memory file was left behind.
    EXPECT_EQ(files_in(dir), before);
  }
}

TEST_F(OpenStoreTest, AStoreOthersMayReadIsMadeTheOwnersOnly) {
  // The expected mode is 0600 throughout: 0755 loses the owner's execute bit as well as everything
  // granted to others, and 0600 stays as it is.
  const std::pair<mode_t, mode_t> cases[] = {
      {0644, 0600}, {0666, 0600}, {0755, 0600}, {0640, 0600}, {0600, 0600}};
  for (const auto& [mode, expected] : cases) {
    // The trace prints the mode in decimal, so 0644 appears as 420.
    SCOPED_TRACE(mode);
    TempDir dir;
    const std::string path = dir.file("vantorix.db");
    {
      auto store = open_store(path, nullptr);
      run_game_setup(*store);
    }
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    std::string message;
    auto store = open_store(path, &message);
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << message;
    // A write while the store is open makes sure that the -wal and -shm files exist, since the
    // loop below fails if one is missing. They hold the player's data too, so their modes matter
    // as much.
    store->set_int("VX_guide", 0);
    for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
      struct stat info {};
      ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
      // The mask removes the file-type bits that st_mode also carries.
      EXPECT_EQ(info.st_mode & 0777, expected) << file;
    }
    EXPECT_EQ(store->get_int("VX_guide"), 0);
  }
}

TEST_F(OpenStoreTest, AnEmptyDatabaseOrFileBecomesTheStore) {
  TempDir dir;
  const std::string empty_file = dir.file("empty.db");
  write_file(empty_file, "");
  const std::string empty_database = dir.file("fresh.db");
  {
    RawConnection db(empty_database);
    // Opening a new database may leave a file of no bytes; VACUUM makes SQLite write a real one,
    // with a header but no tables.
    ASSERT_EQ(db.exec("PRAGMA user_version=0; VACUUM;"), SQLITE_OK);
  }
  for (const std::string& path : {empty_file, empty_database}) {
    SCOPED_TRACE(path);
    std::string message;
    auto store = open_store(path, &message);
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << message;
    // Neither file holds anything to preserve, so the player is told nothing, unlike with the
    // one-byte file in the test of short files.
    EXPECT_EQ(message, "");
    run_game_setup(*store);
    EXPECT_EQ(store->keys().size(), 30u);
  }
}

}  // namespace
}  // namespace vx
