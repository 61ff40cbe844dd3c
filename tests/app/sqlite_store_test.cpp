/*
 * Checks one store contract against two implementations, then the behaviour that only a store on
 * disk can have. The typed suite runs the same reads, writes, wipes and batches on a memory store
 * and on an SQLite store. The fixture suite works on a file in a temporary directory and looks at
 * it from outside, through a second store or a raw connection, so that what one store remembers is
 * told apart from what the file holds. Later tests go through open_store with damaged or
 * unreachable files, and the last ones run the game's setup on a real file and compare the static
 * game record.
 */
#include "app/store/sqlite_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/store/open_store.hpp"
#include "app/store/store_file.hpp"
#include "platform/memory_store.hpp"
#include "state/list_codec.hpp"
#include "state/the_variables.hpp"
#include "tests/app/as_player.hpp"
#include "tests/app/store_files.hpp"
#include "tests/state/store_test_support.hpp"

namespace vx {
namespace {

namespace fs = std::filesystem;
using testing::files_starting_with;
using testing::LogCapture;
using testing::RawConnection;
using testing::read_file;
using testing::run_game_setup;
using testing::TempDir;
using testing::write_file;
using V = TheVariables;

// Tests that hold a lock on the file pass a timeout of 0, so that a refused write fails at once
// instead of waiting for the lock.
std::unique_ptr<SqliteStore> open_sqlite(const std::string& path,
                                         int busy_timeout_ms = SqliteStore::kDefaultBusyTimeoutMs) {
  SqliteStore::Opened opened = SqliteStore::open(path, busy_timeout_ms);
  EXPECT_EQ(opened.failure, SqliteStore::Failure::none) << opened.reason;
  return std::move(opened.store);
}

// --- What every store does, in memory and in SQLite -------------------------

struct MemoryKind {
  std::unique_ptr<Store> make(const TempDir&) { return std::make_unique<MemoryStore>(); }
};
struct SqliteKind {
  std::unique_ptr<Store> make(const TempDir& dir) { return open_sqlite(dir.file("vantorix.db")); }
};

// The order of the members matters: store_ is built from dir_, so dir_ comes first, and as members
// are destroyed in reverse the store is closed before its directory object goes.
template <class Kind>
class StoreContract : public ::testing::Test {
 protected:
  TempDir dir_;
  std::unique_ptr<Store> store_ = Kind().make(dir_);
  LogCapture log_;
};

using StoreKinds = ::testing::Types<MemoryKind, SqliteKind>;
TYPED_TEST_SUITE(StoreContract, StoreKinds);

TYPED_TEST(StoreContract, EachTypeRoundTrips) {
  Store& s = *this->store_;
  const int ints[] = {0, 1, -1, 99, INT_MAX, INT_MIN};
  for (int v : ints) {
    s.set_int("VX_int", v);
    EXPECT_EQ(s.get_int("VX_int"), v);
  }
  // The values are compared for exact equality, with no tolerance. SQLite keeps a real as a
  // double, and each float, even the smallest denormal, widens to a double and narrows back
  // without loss.
  const float floats[] = {0.0f,
                          2.0f,
                          1.0f,
                          -3.5f,
                          12.34567f,
                          0.1f,
                          1e-30f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min()};
  for (float v : floats) {
    s.set_float("VX_float", v);
    EXPECT_EQ(s.get_float("VX_float"), v);
  }
  // The text with a quote and an SQL command has to come back as plain data. The explicit length
  // 10 keeps the zero byte and what follows it (3 + 1 + 6 characters); without it the string would
  // end after "nul".
  const std::string strings[] = {"",
                                 "R",
                                 "Saved",
                                 "0.0f,0.0f,0.0f",
                                 "it's'); DROP TABLE store; --",
                                 "\xc3\xbc\xc3\xa9 \xe2\x9c\x93",
                                 std::string("nul\0inside", 10),
                                 std::string(5000, 'x')};
  for (const std::string& v : strings) {
    s.set_string("VX_string", v);
    EXPECT_EQ(s.get_string("VX_string"), v);
  }
  EXPECT_EQ(s.type_of("VX_int"), StoreType::int_value);
  EXPECT_EQ(s.type_of("VX_float"), StoreType::float_value);
  EXPECT_EQ(s.type_of("VX_string"), StoreType::string_value);
  // The keys come back sorted by name, not in the order of writing, which was int, float, string.
  EXPECT_EQ(s.keys(), (std::vector<std::string>{"VX_float", "VX_int", "VX_string"}));
  EXPECT_EQ(this->log_.count(LogLevel::warning) + this->log_.count(LogLevel::error), 0u);
}

TYPED_TEST(StoreContract, MissingKeyReadsDefaultQuietly) {
  Store& s = *this->store_;
  EXPECT_FALSE(s.has("VX_none"));
  EXPECT_EQ(s.get_int("VX_none"), 0);
  EXPECT_EQ(s.get_float("VX_none"), 0.0f);
  EXPECT_EQ(s.get_string("VX_none"), "");
  EXPECT_EQ(s.type_of("VX_none"), StoreType::none);
  EXPECT_EQ(this->log_.count(LogLevel::warning), 0u);
}

// A typed read does not convert: the text "1" read as an int gives 0, not 1, and the float 5 read
// as an int gives 0, not 5. Each such read has to name the key and the wanted type in a warning,
// unlike the read of a missing key.
TYPED_TEST(StoreContract, KeyOfAnotherTypeReadsDefaultWithAWarning) {
  Store& s = *this->store_;
  s.set_string("VX_guide", "1");
  s.set_float("VX_life", 5.0f);
  s.set_int("VX_status", 3);
  EXPECT_EQ(s.get_int("VX_guide"), 0);
  EXPECT_EQ(s.get_int("VX_life"), 0);
  EXPECT_EQ(s.get_string("VX_status"), "");
  EXPECT_EQ(s.get_float("VX_status"), 0.0f);
  EXPECT_TRUE(this->log_.has(LogLevel::warning, {"VX_guide", "int"}));
  EXPECT_TRUE(this->log_.has(LogLevel::warning, {"VX_life", "int"}));
  EXPECT_TRUE(this->log_.has(LogLevel::warning, {"VX_status", "string"}));
  EXPECT_TRUE(this->log_.has(LogLevel::warning, {"VX_status", "float"}));
  // The value itself is untouched, and a new set changes the type.
  EXPECT_EQ(s.get_string("VX_guide"), "1");
  s.set_int("VX_guide", 0);
  EXPECT_EQ(s.type_of("VX_guide"), StoreType::int_value);
}

TYPED_TEST(StoreContract, DeleteAllEmptiesTheStore) {
  Store& s = *this->store_;
  s.set_int("VX_a", 1);
  s.set_string("VX_b", "b");
  s.delete_all();
  EXPECT_TRUE(s.keys().empty());
  EXPECT_FALSE(s.has("VX_a"));
  s.set_int("VX_c", 3);
  EXPECT_EQ(s.keys(), std::vector<std::string>{"VX_c"});
}

TYPED_TEST(StoreContract, WritesInABatchAreVisibleAtOnceToTheSameStore) {
  Store& s = *this->store_;
  s.set_int("VX_a", 1);
  {
    StoreBatch outer(s);
    s.set_int("VX_a", 2);
    {
      StoreBatch inner(s);
      // The wipe has to hide the write made earlier in the outer batch, while the write after it
      // has to survive. The order of the operations within a batch therefore counts, not just the
      // last value of each key.
      s.delete_all();
      s.set_string("VX_b", "b");
    }
    EXPECT_FALSE(s.has("VX_a"));
    EXPECT_EQ(s.get_string("VX_b"), "b");
    EXPECT_EQ(s.keys(), std::vector<std::string>{"VX_b"});
  }
  EXPECT_EQ(s.keys(), std::vector<std::string>{"VX_b"});
}

// --- The SQLite file -------------------------------------------------------

class SqliteStoreTest : public ::testing::Test {
 protected:
  // The game record is static and outlives a test, so it is reset on both sides: no test starts
  // from the values of another or leaves its own behind.
  void SetUp() override { reset_the_variables(); }
  void TearDown() override { reset_the_variables(); }

  TempDir dir_;
  std::string path_ = dir_.file("vantorix.db");
  LogCapture log_;
};

TEST_F(SqliteStoreTest, RestartSeesEveryWrite) {
  auto first = open_sqlite(path_);
  first->set_int("VX_guide", 0);
  first->set_float("VX_trooperX", 31.25f);
  first->set_string("VX_status", "Saved");
  // A second store while the first is still open, and one after it closed.
  auto second = open_sqlite(path_);
  EXPECT_EQ(second->get_int("VX_guide"), 0);
  EXPECT_EQ(second->get_float("VX_trooperX"), 31.25f);
  EXPECT_EQ(second->get_string("VX_status"), "Saved");
  first->set_int("VX_guide", 1);
  // The second store was opened before this write and still sees it, so a read may not be answered
  // from a copy taken at opening.
  EXPECT_EQ(second->get_int("VX_guide"), 1);
  first.reset();
  second.reset();
  auto third = open_sqlite(path_);
  EXPECT_EQ(third->keys(), (std::vector<std::string>{"VX_guide", "VX_status", "VX_trooperX"}));
  EXPECT_EQ(third->type_of("VX_trooperX"), StoreType::float_value);
}

TEST_F(SqliteStoreTest, DeleteAllReachesTheFile) {
  auto first = open_sqlite(path_);
  first->set_int("VX_a", 1);
  first->delete_all();
  // The first store is still open here, so the wipe must have reached the file at once and not
  // only at closing.
  EXPECT_TRUE(open_sqlite(path_)->keys().empty());
}

TEST_F(SqliteStoreTest, FileIsTheOwnersOnly) {
  auto store = open_sqlite(path_);
  store->set_int("VX_a", 1);
  // The log is looked at while the store is open, because SQLite normally removes it when the last
  // connection closes. It holds the same saved values as the main file, so it needs the same mode.
  for (const std::string& file : {path_, path_ + "-wal"}) {
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
  }
}

TEST_F(SqliteStoreTest, OneRowPerKeyWithItsType) {
  auto store = open_sqlite(path_);
  store->set_int("VX_guide", 1);
  store->set_float("VX_trooperX", 15.0f);
  store->set_string("VX_status", "NotStarted");
  // The second write of the key has to replace its row: the query below finds one VX_guide row,
  // holding 0. It also shows that the float 15 is stored as a real and not shortened to an
  // integer.
  store->set_int("VX_guide", 0);
  RawConnection shell(path_);
  EXPECT_EQ(shell.rows("SELECT key, type, value, typeof(value) FROM store ORDER BY key"),
            (std::vector<std::string>{"VX_guide|int|0|integer", "VX_status|string|NotStarted|text",
                                      "VX_trooperX|float|15.0|real"}));
}

TEST_F(SqliteStoreTest, RowsEditedInTheShellAreReadSafely) {
  auto store = open_sqlite(path_);
  RawConnection shell(path_);
  // Four rows that the typed setters cannot produce. The int 9999999999 is above INT_MAX and reads
  // as that limit, while 1e300 does not fit a float and reads as 0. The type "bool" is unknown, so
  // the key exists but has no type, and the text 'abc' in an int row reads as 0.
  ASSERT_EQ(shell.exec("INSERT INTO store VALUES('VX_big', 'int', 9999999999),"
                       "('VX_huge', 'float', 1e300), ('VX_odd', 'bool', 1),"
                       "('VX_text', 'int', 'abc')"),
            SQLITE_OK);
  EXPECT_EQ(store->get_int("VX_big"), INT_MAX);
  EXPECT_EQ(store->get_float("VX_huge"), 0.0f);
  EXPECT_TRUE(store->has("VX_odd"));
  EXPECT_EQ(store->type_of("VX_odd"), StoreType::none);
  EXPECT_EQ(store->get_int("VX_odd"), 0);
  EXPECT_EQ(store->get_int("VX_text"), 0);
  EXPECT_TRUE(log_.has(LogLevel::warning, {"VX_odd", "bool"}));
  EXPECT_TRUE(log_.has(LogLevel::warning, {"VX_big", "out of range"}));
}

TEST_F(SqliteStoreTest, BatchIsCommittedWholeAtTheOutermostEnd) {
  auto store = open_sqlite(path_);
  store->set_string("VX_status", "NotStarted");
  store->set_int("VX_life", 100);
  auto other = open_sqlite(path_);
  {
    StoreBatch outer(*store);
    store->set_string("VX_status", "Saved");
    {
      StoreBatch inner(*store);
      // The end of the inner batch must not commit. Both writes stay pending until the outer one
      // ends, which is why the count below is 2 and the other store still reads 100.
      store->set_int("VX_life", 40);
    }
    // The other program still sees the old snapshot, whole.
    EXPECT_EQ(other->get_string("VX_status"), "NotStarted");
    EXPECT_EQ(other->get_int("VX_life"), 100);
    EXPECT_EQ(store->pending_writes(), 2u);
  }
  EXPECT_EQ(other->get_string("VX_status"), "Saved");
  EXPECT_EQ(other->get_int("VX_life"), 40);
  EXPECT_EQ(store->pending_writes(), 0u);
}

TEST_F(SqliteStoreTest, RefusedWriteIsLoggedKeptAndSavedLater) {
  auto store = open_sqlite(path_, 0);
  store->set_int("VX_life", 100);
  RawConnection shell(path_);
  // The exclusive transaction keeps the write lock, so with the timeout of 0 the store's next
  // write is refused immediately.
  ASSERT_EQ(shell.exec("BEGIN EXCLUSIVE"), SQLITE_OK);

  store->set_int("VX_guide", 0);
  EXPECT_TRUE(log_.has(LogLevel::error, {"cannot save", "VX_guide"}));
  // This run still sees its own write.
  EXPECT_EQ(store->get_int("VX_guide"), 0);
  EXPECT_TRUE(store->has("VX_guide"));
  EXPECT_EQ(store->pending_writes(), 1u);
  {
    StoreBatch batch(*store);
    store->set_string("VX_status", "Saved");
    store->set_int("VX_life", 40);
  }
  // One write refused on its own and two from the refused batch make 3. Pending writes add up
  // across failures instead of replacing each other.
  EXPECT_EQ(store->pending_writes(), 3u);
  ASSERT_EQ(shell.exec("ROLLBACK"), SQLITE_OK);
  // Giving up the lock does not by itself save anything: the file still holds 100, and the pending
  // 40 waits for the store's next write.
  EXPECT_EQ(shell.rows("SELECT value FROM store WHERE key = 'VX_life'"),
            std::vector<std::string>{"100"});

  // This write takes the three pending ones with it, so the count falls from 3 to 0 and a fresh
  // store finds all four values.
  store->set_int("VX_trooper", 2);
  EXPECT_EQ(store->pending_writes(), 0u);
  EXPECT_TRUE(log_.has(LogLevel::info, {"now saved"}));
  auto restart = open_sqlite(path_);
  EXPECT_EQ(restart->get_int("VX_guide"), 0);
  EXPECT_EQ(restart->get_string("VX_status"), "Saved");
  EXPECT_EQ(restart->get_int("VX_life"), 40);
  EXPECT_EQ(restart->get_int("VX_trooper"), 2);
}

TEST_F(SqliteStoreTest, RefusedWipeIsKeptAndDoneLater) {
  auto store = open_sqlite(path_, 0);
  store->set_int("VX_a", 1);
  RawConnection shell(path_);
  ASSERT_EQ(shell.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  store->delete_all();
  // The row is still in the file, but the pending wipe has to hide it from this run's reads.
  EXPECT_FALSE(store->has("VX_a"));
  EXPECT_TRUE(log_.has(LogLevel::error, {"wipe"}));
  ASSERT_EQ(shell.exec("COMMIT"), SQLITE_OK);
  // The late wipe has to be carried out before this new write. In the opposite order it would
  // delete VX_b as well, and without the wipe VX_a would still be listed.
  store->set_int("VX_b", 2);
  EXPECT_EQ(open_sqlite(path_)->keys(), std::vector<std::string>{"VX_b"});
}

TEST_F(SqliteStoreTest, ClosingWithWritesThatCannotBeSavedSaysSo) {
  auto store = open_sqlite(path_, 0);
  RawConnection shell(path_);
  ASSERT_EQ(shell.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  store->set_int("VX_a", 1);
  // The lock is still held when the store closes, so its last attempt fails too. The fixture's log
  // capture outlives the store and can catch the message written while it is being destroyed.
  store.reset();
  EXPECT_TRUE(log_.has(LogLevel::error, {"closing", "could not be saved"}));
}

TEST_F(SqliteStoreTest, ReadOnlyFileIsReadAndItsWritesAreKeptForTheRunOnly) {
  // The temporary store closes at the end of this statement, so the row is in the file before the
  // mode is changed to read-only.
  open_sqlite(path_)->set_int("VX_guide", 0);
  ASSERT_EQ(::chmod(path_.c_str(), 0400), 0);
  // Permission bits do not hold back a privileged user, so the rest has to run as an unprivileged
  // one, and the test is skipped where that cannot be arranged.
  testing::AsPlayer player(dir_.path());
  if (!player.bound()) GTEST_SKIP() << "no unprivileged user to test permissions with";
  SqliteStore::Opened opened = SqliteStore::open(path_, 0);
  // A read-only file counts as opened: failure stays none, and the reason carries the notice
  // instead. Writes then stay pending and are seen by this run only, so the reopened file still
  // gives 0 where this run read 1.
  ASSERT_EQ(opened.failure, SqliteStore::Failure::none) << opened.reason;
  EXPECT_NE(opened.reason.find("read-only"), std::string::npos);
  EXPECT_NE(opened.reason.find("will not be kept"), std::string::npos);
  EXPECT_EQ(opened.store->get_int("VX_guide"), 0);
  opened.store->set_int("VX_guide", 1);
  EXPECT_EQ(opened.store->get_int("VX_guide"), 1);
  EXPECT_EQ(opened.store->pending_writes(), 1u);
  opened.store.reset();
  EXPECT_EQ(open_sqlite(path_)->get_int("VX_guide"), 0);
}

// --- Opening the store: set-aside and fall-back ------------------------------

TEST_F(SqliteStoreTest, CleanOpenSaysNothing) {
  // The text put in beforehand shows that a clean opening empties the message rather than leaving
  // it as it was.
  std::string message = "stale";
  auto store = open_store(path_, &message);
  EXPECT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
  EXPECT_EQ(message, "");
  EXPECT_TRUE(fs::exists(path_));
}

TEST_F(SqliteStoreTest, DefaultPathIsInTheDataDirectory) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // The old value is copied before setenv, which may invalidate the pointer from getenv. The
  // variable is put back before the first ASSERT, since that one can leave the test early; if it
  // was not set before, it is removed and not left empty.
  const std::string saved = old != nullptr ? old : "";
  ::setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
  std::string message;
  auto store = open_store("", &message);
  if (old != nullptr)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  auto* sqlite = dynamic_cast<SqliteStore*>(store.get());
  ASSERT_NE(sqlite, nullptr) << message;
  EXPECT_EQ(sqlite->path(), dir_.path() + "/vantorix/vantorix.db");
  EXPECT_EQ(message, "");
  struct stat info {};
  ASSERT_EQ(::stat(sqlite->path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Opens the store on a file that cannot be read and checks that the file was
// set aside with its bytes intact and that the game starts as on a first run.
void expect_set_aside_and_fresh_start(const std::string& dir, const std::string& path,
                                      const std::string& bytes, LogCapture& log) {
  // The checks run in the order of a real start: open, find the one file set aside, compare its
  // bytes, then let the game set up the fresh store. The bytes are read again at the end, so a
  // setup that still wrote to the old file would be noticed. A failing ASSERT ends this helper
  // only, not the test that called it.
  std::string message;
  auto store = open_store(path, &message);
  ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << message;
  const auto aside = files_starting_with(dir, "vantorix.db.unreadable-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(read_file(aside[0]), bytes);
  EXPECT_NE(message.find(aside[0]), std::string::npos) << message;
  EXPECT_NE(message.find("first run"), std::string::npos) << message;
  EXPECT_TRUE(log.has(LogLevel::warning, {aside[0]}));
  EXPECT_TRUE(store->keys().empty());

  run_game_setup(*store);
  EXPECT_EQ(store->get_float("VX_version"), 2.0f);
  EXPECT_EQ(store->keys().size(), 30u);
  EXPECT_EQ(read_file(aside[0]), bytes);
}

TEST_F(SqliteStoreTest, FileThatIsNotADatabaseIsSetAside) {
  std::string bytes;
  // 200 lines of 11 bytes give 2200 bytes, more than the 100-byte header of an SQLite file. An
  // empty file would not do here, because SQLite accepts it as a new database.
  for (int i = 0; i < 200; ++i) bytes += "VX_guide=1\n";
  write_file(path_, bytes);
  expect_set_aside_and_fresh_start(dir_.path(), path_, bytes, log_);
}

TEST_F(SqliteStoreTest, TruncatedDatabaseIsSetAside) {
  {
    // The batch is declared after the store, so it is destroyed first: it commits, and then the
    // store closes. Only after that does the main file hold the 60 values of 300 bytes, about
    // 18000 bytes, that the size check below relies on.
    auto store = open_sqlite(path_);
    StoreBatch batch(*store);
    for (int i = 0; i < 60; ++i)
      store->set_string("VX_key" + std::to_string(i), std::string(300, 'a' + i % 26));
  }
  ASSERT_GT(fs::file_size(path_), 12000u);
  // With pages of 4096 bytes, 6000 cuts the file in the middle of the second page and 4096 leaves
  // the first page alone. In both cases the header is intact, so looking at the header alone would
  // not reveal the damage.
  for (std::uintmax_t size : {6000u, 4096u}) {
    SCOPED_TRACE(size);
    // Each size gets its own directory, because the helper expects exactly one file set aside.
    TempDir dir;
    const std::string path = dir.file("vantorix.db");
    fs::copy_file(path_, path);
    fs::resize_file(path, size);
    expect_set_aside_and_fresh_start(dir.path(), path, read_file(path), log_);
  }
}

TEST_F(SqliteStoreTest, SettingAsideNeverOverwritesAnEarlierFile) {
  std::vector<std::string> contents;
  for (int i = 0; i < 3; ++i) {
    contents.push_back("not a database, take " + std::to_string(i) + std::string(600, '!'));
    write_file(path_, contents.back());
    std::string message;
    auto store = open_store(path_, &message);
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << message;
  }
  const auto aside = files_starting_with(dir_.path(), "vantorix.db.unreadable-");
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> found;
  for (const auto& file : aside) found.push_back(read_file(file));
  // The files may be listed in another order than they were made. The take number comes before the
  // padding, so sorting the contents brings back the order 0, 1, 2.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, contents);
}

TEST_F(SqliteStoreTest, DamagedFileLeftWithItsLogByACrashIsSetAside) {
  // A crash leaves the write-ahead log next to the file; nothing of the old
  // file or its log may come back into the fresh store.
  {
    auto store = open_sqlite(path_);
    StoreBatch batch(*store);
    for (int i = 0; i < 30; ++i)
      store->set_string("VX_old" + std::to_string(i), std::string(400, 'o'));
  }
  // The holder stays open through the copying below: closing the last connection would normally
  // move the log into the main file and delete it. Copying both files while it is open gives the
  // state a crash leaves behind.
  RawConnection holder(path_);
  ASSERT_EQ(holder.exec("BEGIN; INSERT INTO store VALUES('VX_more', 'int', 1); COMMIT;"),
            SQLITE_OK);
  ASSERT_TRUE(fs::exists(path_ + "-wal"));
  TempDir crashed;
  const std::string path = crashed.file("vantorix.db");
  fs::copy_file(path_, path);
  fs::copy_file(path_ + "-wal", path + "-wal");
  // Damage every page after the first.
  std::string bytes = read_file(path);
  ASSERT_GT(bytes.size(), 3u * 4096u);
  // The first page stays whole, so the copy still begins like a proper database and the damage
  // shows only further in.
  for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = '\x7f';
  write_file(path, bytes);

  std::string message;
  auto store = open_store(path, &message);
  ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << message;
  const auto aside = files_starting_with(crashed.path(), "vantorix.db.unreadable-");
  // The prefix also matches logs moved along with the file, so at least one match is asked for and
  // not exactly one. Below, only the size is compared, since SQLite may copy pages from a log into
  // the main file when it opens it.
  ASSERT_FALSE(aside.empty()) << message;
  EXPECT_EQ(read_file(aside[0]).size(), bytes.size());
  EXPECT_TRUE(store->keys().empty());
  store->set_int("VX_new", 1);
  store.reset();
  EXPECT_EQ(open_sqlite(path)->keys(), std::vector<std::string>{"VX_new"});
}

TEST_F(SqliteStoreTest, SetAsideTakesANameWhoseLogsAreFreeToo) {
  const char* suffixes[] = {"", "-wal", "-journal", "-shm"};
  for (const char* suffix : suffixes) write_file(path_ + suffix, std::string("old") + suffix);
  // An earlier set-aside of the same second left only its log behind: its
  // name is still taken.
  std::string error;
  const std::string first = set_aside_file(path_, &error);
  ASSERT_FALSE(first.empty()) << error;
  // Only the -wal file of the first set-aside is left. The next name must therefore be checked
  // against all the suffixes: reusing this one would put the old log next to the new file, and
  // SQLite could take it for that file's own.
  fs::remove(first);
  for (const char* suffix : {"-journal", "-shm"}) fs::remove(first + suffix);
  write_file(path_, "new");

  const std::string second = set_aside_file(path_, &error);
  ASSERT_FALSE(second.empty()) << error;
  EXPECT_NE(second, first);
  EXPECT_EQ(read_file(first + "-wal"), "old-wal");
  EXPECT_EQ(read_file(second), "new");
  // The new file had no log, so a log under its name could only have come from elsewhere.
  EXPECT_FALSE(fs::exists(second + "-wal"));
  for (const char* suffix : suffixes) EXPECT_FALSE(fs::exists(path_ + suffix)) << suffix;
}

TEST_F(SqliteStoreTest, SetAsideKeepsEveryJournalOfTheFile) {
  const char* suffixes[] = {"", "-wal", "-journal", "-shm"};
  for (const char* suffix : suffixes) write_file(path_ + suffix, std::string("old") + suffix);
  std::string error;
  const std::string aside = set_aside_file(path_, &error);
  ASSERT_FALSE(aside.empty()) << error;
  // Searching backwards from position 0 can match only at the start, so this checks that the new
  // name begins with the full old path and stays in the same directory.
  EXPECT_EQ(aside.rfind(path_ + ".unreadable-", 0), 0u) << aside;
  for (const char* suffix : suffixes) {
    // Each companion file keeps its own suffix after the new name, so that SQLite can still pair
    // it with the file it belongs to.
    EXPECT_EQ(read_file(aside + suffix), std::string("old") + suffix);
    EXPECT_FALSE(fs::exists(path_ + suffix)) << suffix;
  }
}

TEST_F(SqliteStoreTest, SetAsideOfAMissingFileFails) {
  std::string error;
  EXPECT_EQ(set_aside_file(path_, &error), "");
  EXPECT_NE(error.find(path_), std::string::npos);
}

TEST_F(SqliteStoreTest, DirectoryThatCannotBeWrittenFallsBackToMemory) {
  write_file(dir_.file("plain-file"), "x");
  // One parent directory does not exist and the other is a plain file, so neither path can be
  // opened whatever rights the user has. The last check shows that a missing directory in a given
  // path is not created.
  const std::string paths[] = {dir_.file("missing/vantorix.db"),
                               dir_.file("plain-file/vantorix.db")};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    std::string message;
    auto store = open_store(path, &message);
    ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
    EXPECT_NE(message.find("memory"), std::string::npos) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_TRUE(log_.has(LogLevel::error, {"memory"}));
    // The game plays on with it.
    run_game_setup(*store);
    EXPECT_EQ(store->get_int("VX_Squad3"), 99);
  }
  EXPECT_FALSE(fs::exists(dir_.file("missing")));
}

TEST_F(SqliteStoreTest, ReadOnlyDirectoryFallsBackToMemory) {
  const std::string locked = dir_.file("locked");
  fs::create_directory(locked);
  testing::AsPlayer player(dir_.path());
  if (!player.bound()) GTEST_SKIP() << "no unprivileged user to test permissions with";
  // Mode 0500 lets the owner enter the directory but create nothing in it. It goes back to 0700
  // right after the opening, so that the directory can be cleaned up.
  ASSERT_EQ(::chmod(locked.c_str(), 0500), 0);
  std::string message;
  auto store = open_store(locked + "/vantorix.db", &message);
  ::chmod(locked.c_str(), 0700);
  EXPECT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
  EXPECT_NE(message.find("memory"), std::string::npos) << message;
}

// --- The start-up load on a real file -----------------------------------------

TEST_F(SqliteStoreTest, FirstRunOnAFileThenRestartLoadsIt) {
  {
    auto store = open_sqlite(path_);
    run_game_setup(*store);
  }
  auto store = open_sqlite(path_);
  const std::vector<std::string> keys = store->keys();
  EXPECT_EQ(keys.size(), 30u);
  EXPECT_EQ(store->type_of("VX_version"), StoreType::float_value);
  EXPECT_EQ(store->type_of("VX_Squad3"), StoreType::int_value);
  EXPECT_EQ(store->type_of("VX_drovaksX"), StoreType::string_value);
  // Values that differ from the stored ones are put in the record first, so the checks below pass
  // only if the second setup really loads the file: guide goes from 0 to 1 and the squad from 7,
  // 7, 7 to 0, 1, 99. The key list must stay as it was.
  V::guide = 0;
  V::squad = {7, 7, 7};
  run_game_setup(*store);
  EXPECT_EQ(V::guide, 1);
  EXPECT_EQ(V::squad, (std::array<int, 3>{0, 1, 99}));
  EXPECT_EQ(store->keys(), keys);
}

TEST_F(SqliteStoreTest, BattleSaveInABatchIsLoadedAfterARestart) {
  {
    auto store = open_sqlite(path_);
    run_game_setup(*store);
    // What leaving a battle writes, in its order, as one batch.
    const std::array<float, 10> xs = {12.34567f, -3.5f, 7, 0, 0, 0, 0, 0, 0, 0};
    const std::array<float, 10> zs = {15, 0.1f, 1e-3f, 0, 0, 0, 0, 0, 0, 0};
    // The batch opens after the setup has written its defaults, so the battle's values replace
    // them in one commit at the end of the block, before the store closes.
    StoreBatch batch(*store);
    store->set_int("VX_guide", 0);
    store->set_string("VX_status", "Saved");
    store->set_int("VX_life", 58);
    store->set_int("VX_Squad1", 2);
    store->set_int("VX_SquadStatus1", 0);
    store->set_int("VX_Squad2", 6);
    store->set_int("VX_SquadStatus2", 1);
    store->set_int("VX_Squad3", 2);
    store->set_int("VX_SquadStatus3", 1);
    store->set_float("VX_trooperX", 24.5f);
    store->set_float("VX_trooperZ", 12.34567f);
    store->set_float("VX_trooperRotY", -3.5f);
    // One string carries seven counters by position: health, speed, shield, laser, rocket,
    // grenade, ghost. The 17 in fourth place has to come back as laser, so a change of order on
    // one side only would mix up the counters.
    store->set_string("VX_trooperPowerUps", join_ints(std::array<int, 7>{0, 2, 1, 17, 3, 1, 0}));
    // Positions matter here too: the first number, 5, returns as marinecountQ1 and the last, 11,
    // as marinekilled.
    store->set_string("VX_drovaksadded", join_ints(std::array<int, 5>{5, 4, 3, 2, 11}));
    store->set_string("VX_drovakstype", join_ints(std::array<int, 10>{1, 3, 2}));
    store->set_string("VX_drovaksnum", join_ints(std::array<int, 10>{1, 4, 2}));
    store->set_string("VX_drovaksX", join_floats(xs));
    store->set_string("VX_drovaksZ", join_floats(zs));
  }
  // Clears what the first setup left in the static record, so the values checked below have to
  // come from the file.
  reset_the_variables();
  auto store = open_sqlite(path_);
  EXPECT_EQ(store->get_string("VX_trooperPowerUps"), "0,2,1,17,3,1,0");
  run_game_setup(*store);
  EXPECT_EQ(V::guide, 0);
  EXPECT_EQ(V::status, "Saved");
  EXPECT_EQ(V::life, 58);
  EXPECT_EQ(V::squad, (std::array<int, 3>{2, 6, 2}));
  EXPECT_EQ(V::squadstatus, (std::array<int, 3>{0, 1, 1}));
  EXPECT_EQ(V::tropperX, 24.5f);
  EXPECT_EQ(V::tropperZ, 12.34567f);
  EXPECT_EQ(V::tropperRotY, -3.5f);
  EXPECT_EQ(V::health, 0);
  EXPECT_EQ(V::speed, 2);
  EXPECT_EQ(V::shield, 1);
  EXPECT_EQ(V::laser, 17);
  EXPECT_EQ(V::rocket, 3);
  EXPECT_EQ(V::grenade, 1);
  EXPECT_EQ(V::ghost, 0);
  EXPECT_EQ(V::marinecountQ1, 5);
  EXPECT_EQ(V::marinekilled, 11);
  // The floats travelled as text in one string and are still compared exactly, so the text must
  // keep enough digits for 12.34567f and 0.1f to return as the same floats. The elements not named
  // here are 0.
  EXPECT_EQ(V::drovaksX, (std::array<float, 10>{12.34567f, -3.5f, 7}));
  EXPECT_EQ(V::drovaksZ, (std::array<float, 10>{15, 0.1f, 1e-3f}));
  EXPECT_EQ(V::drovakstype, (std::array<int, 10>{1, 3, 2}));
  EXPECT_EQ(V::drovaksnum, (std::array<int, 10>{1, 4, 2}));
  EXPECT_EQ(V::marinecount, 0);
  EXPECT_EQ(log_.count(LogLevel::warning) + log_.count(LogLevel::error), 0u);
}

}  // namespace
}  // namespace vx
