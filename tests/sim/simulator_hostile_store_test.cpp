// Hostile store files, each opened by the real program (vantorix-sim
// --store): not a database, cut short, another program's database, stores
// of another shape, absurd values, a directory, files and directories that
// may not be written. Whatever the file, the program does not crash, says
// what it found, keeps the player's bytes (set aside byte for byte, or left
// untouched) and plays a battle.
//
// Permissions do not bind root, and CI runs as root: there every case runs
// as the unprivileged user "nobody", owning its files as a player would.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/store/open_store.hpp"
#include "platform/store.hpp"
#include "state/the_variables.hpp"
#include "tests/app/store_files.hpp"
#include "tests/sim/run_sim.hpp"
#include "tests/state/store_test_support.hpp"

namespace vx::sim {
namespace {

namespace fs = std::filesystem;
using vx::testing::files_in;
using vx::testing::RawConnection;
using vx::testing::read_file;
using vx::testing::TempDir;
using vx::testing::write_file;
using Files = std::map<std::string, std::string>;

// What the program must make of the file.
enum class Outcome {
  loaded,     // the game's own store, whatever its values: played on and saved to
  set_aside,  // moved aside byte for byte, a fresh store started
  refused,    // another program's database: exit 1, untouched
  read_only,  // read, untouched, and said once that nothing is kept
  in_memory,  // left untouched; played on a store in memory
};

// The battle the store describes (resumed or new, without the guide), some
// seconds of moving and firing, then back to the main menu. Whether the
// battle is still on by then depends on the values; that the game runs it
// through without a crash or an error is what counts.
constexpr const char* kPlay =
    "wait 1.1\n"
    "frames 1\n"
    "set guide 0\n"
    "screen game\n"
    "wait 1\n"
    "stick move 1 0.3\n"
    "stick shoot 0 1\n"
    "wait 6\n"
    "stick move off\n"
    "stick shoot off\n"
    "screen main\n"
    "until currentscene == \"main\" within 3\n"
    "wait 1\n";

// A store as the game leaves it after a left battle with two Drovaks, with
// notes a player added in the shell, so that it spans several pages.
void make_saved_battle(const std::string& path) {
  std::unique_ptr<Store> store = open_store(path, nullptr);
  ASSERT_NE(store, nullptr);
  reset_the_variables();
  vx::testing::run_game_setup(*store);
  StoreBatch batch(*store);
  store->set_string("VX_status", "Saved");
  store->set_int("VX_life", 60);
  store->set_string("VX_trooperPowerUps", "1,2,1,15,2,1,1");
  store->set_string("VX_drovaksadded", "3,2,0,0,5");
  store->set_string("VX_drovakstype", "1,2");
  store->set_string("VX_drovaksnum", "1,2");
  store->set_string("VX_drovaksX", "10,30");
  store->set_string("VX_drovaksZ", "10,10");
  for (int i = 0; i < 12; ++i)
    store->set_string("VX_note" + std::to_string(i), std::string(900, 'n'));
}

// A saved battle whose rows are then changed by `sql`, as a player with the
// sqlite3 shell (or a damaged disk) might.
std::function<void(const std::string&)> saved_then(std::string sql) {
  return [sql](const std::string& path) {
    make_saved_battle(path);
    RawConnection shell(path);
    ASSERT_EQ(shell.exec(sql.c_str()), SQLITE_OK) << sql;
  };
}

std::string set_row(const std::string& key, const std::string& type, const std::string& value) {
  return "INSERT OR REPLACE INTO store VALUES('" + key + "', '" + type + "', " + value + ");";
}

std::string pieces(std::size_t n, const std::string& piece) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + piece;
  return out;
}

// Every list key holding `text`.
std::string every_list(const std::string& text) {
  std::string sql;
  for (const char* key : {"VX_trooperPowerUps", "VX_drovaksadded", "VX_drovakstype",
                          "VX_drovaksnum", "VX_drovaksX", "VX_drovaksZ"})
    sql += set_row(key, "string", "'" + text + "'");
  return sql;
}

// Every int key holding `value`.
std::string every_int(const std::string& value) {
  return "UPDATE store SET value = " + value + " WHERE type = 'int';";
}

// The first `size` bytes of a saved battle.
std::function<void(const std::string&)> cut_at(std::uintmax_t size) {
  return [size](const std::string& path) {
    make_saved_battle(path);
    fs::resize_file(path, std::min<std::uintmax_t>(size, fs::file_size(path)));
  };
}

std::function<void(const std::string&)> database(std::string sql) {
  return [sql](const std::string& path) {
    RawConnection db(path);
    ASSERT_EQ(db.exec(sql.c_str()), SQLITE_OK) << sql;
  };
}

constexpr const char* kOurTable =
    "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;";

struct HostileCase {
  std::string name;
  std::function<void(const std::string& path)> make;
  Outcome outcome;
  // Applied after the files are handed to the player: the file's and its
  // directory's permissions.
  mode_t file_mode = 0600;
  mode_t dir_mode = 0700;
};

std::vector<HostileCase> hostile_cases() {
  std::vector<HostileCase> cases = {
      {"NotADatabase", [](const std::string& p) { write_file(p, pieces(300, "VX_guide=1\n")); },
       Outcome::set_aside},
      {"OneByte", [](const std::string& p) { write_file(p, "x"); }, Outcome::set_aside},
      {"OneZeroByte", [](const std::string& p) { write_file(p, std::string(1, '\0')); },
       Outcome::set_aside},
      {"HeaderOnlyMagic", [](const std::string& p) { write_file(p, "SQLite format 3"); },
       Outcome::set_aside},
      {"DamagedPages",
       [](const std::string& p) {
         make_saved_battle(p);
         std::string bytes = read_file(p);
         for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = '\x55';
         write_file(p, bytes);
       },
       Outcome::set_aside},
      {"ForeignDatabase",
       database("CREATE TABLE customers(id INTEGER PRIMARY KEY, name TEXT);"
                "INSERT INTO customers(name) VALUES('Ada');"),
       Outcome::refused},
      {"OurTableWithOtherColumns",
       database("CREATE TABLE store(k TEXT, v TEXT); INSERT INTO store VALUES('VX_guide', '1');"),
       Outcome::refused},
      {"ViewNamedLikeOurTable",
       database("CREATE VIEW store AS SELECT 'VX_version' AS key, 'float' AS type, 2.0 AS value;"),
       Outcome::refused},
      {"OurTableBesideAnother", database(std::string(kOurTable) + "CREATE TABLE notes(t);"),
       Outcome::refused},
      {"WrongTypes",
       saved_then(set_row("VX_guide", "int", "'abc'") + set_row("VX_status", "int", "5") +
                  set_row("VX_trooperX", "float", "'far'") + set_row("VX_life", "float", "1.5") +
                  set_row("VX_Squad1", "bool", "1") + set_row("VX_trooperZ", "float", "NULL") +
                  set_row("VX_drovaksX", "string", "x'00ff10'") +
                  set_row("VX_version", "int", "2")),
       Outcome::loaded},
      {"WrongTypesOfASavedBattle",
       saved_then(set_row("VX_trooperPowerUps", "int", "7") +
                  set_row("VX_drovaksadded", "float", "3.5") +
                  set_row("VX_drovakstype", "int", "1") + set_row("VX_drovaksnum", "blob", "2")),
       Outcome::loaded},
      {"TenThousandPieceLists", saved_then(every_list(pieces(10000, "1"))), Outcome::loaded},
      {"TenThousandEmptyPieces", saved_then(every_list(pieces(10000, ""))), Outcome::loaded},
      {"NotFiniteFloats",
       saved_then(set_row("VX_trooperX", "float", "9e999") +
                  set_row("VX_trooperZ", "float", "-9e999") +
                  set_row("VX_trooperRotY", "float", "1e300") +
                  set_row("VX_drovaksX", "string", "'nan,inf,-inf,1e39,NaN'") +
                  set_row("VX_drovaksZ", "string", "'inf,nan,-1e39,3.4e38,-3.4e38'")),
       Outcome::loaded},
      {"HugeFloatsInRange",
       saved_then(set_row("VX_trooperX", "float", "3.4e38") +
                  set_row("VX_trooperZ", "float", "-3.4e38") +
                  set_row("VX_trooperRotY", "float", "-3.4e38") +
                  set_row("VX_drovaksX", "string", "'3.4e38,-3.4e38'") +
                  set_row("VX_drovaksZ", "string", "'-3.4e38,3.4e38'")),
       Outcome::loaded},
      {"HugeInts",
       saved_then(every_int("2147483647") +
                  every_list("2147483647,2147483647,2147483647,2147483647,2147483647,2147483647,"
                             "2147483647,2147483647,2147483647,2147483647")),
       Outcome::loaded},
      {"HugerThanIntInts", saved_then(every_int("9223372036854775807")), Outcome::loaded},
      {"NegativeInts",
       saved_then(every_int("-2147483648") +
                  every_list("-2147483648,-1,-2147483648,-1,-2147483648,-1,-1,-1,-1,-1")),
       Outcome::loaded},
      {"DrovaksOfUnknownTypesAndQuadrants",
       saved_then(set_row("VX_drovakstype", "string", "'99,1,2147483647,3,1,1,1,1,1,1'") +
                  set_row("VX_drovaksnum", "string", "'1,0,2,-4,5,2147483647,1,2,3,4'")),
       Outcome::loaded},
      {"EmptyStrings",
       saved_then("UPDATE store SET value = '' WHERE type = 'string';" +
                  set_row("VX_status", "string", "'Saved'")),
       Outcome::loaded},
      {"EmptyStringsEverywhere", saved_then("UPDATE store SET value = '';"), Outcome::loaded},
      {"NoRowsAtAll", saved_then("DELETE FROM store;"), Outcome::loaded},
      {"DirectoryInItsPlace", [](const std::string& p) { fs::create_directory(p); },
       Outcome::in_memory},
      {"ReadOnlyFile", make_saved_battle, Outcome::read_only, 0400, 0700},
      {"ReadOnlyDirectory", make_saved_battle, Outcome::read_only, 0600, 0500},
      {"ReadOnlyFileInAReadOnlyDirectory", make_saved_battle, Outcome::read_only, 0400, 0500},
      {"UnreadableFile", make_saved_battle, Outcome::in_memory, 0000, 0700},
  };
  for (const char* status : {"Bogus", "saved", "Playing", "Paused", "PlayerDead", "GameOverWon",
                             "Loading2", "QuitingPaused", "Reload2", ""}) {
    cases.push_back({std::string("Status") + (status[0] ? status : "Empty"),
                     saved_then(set_row("VX_status", "string", std::string("'") + status + "'")),
                     Outcome::loaded});
  }
  // A saved battle cut at many offsets: inside the header, inside the first
  // page, at and around page boundaries.
  for (std::uintmax_t size :
       {1u, 16u, 99u, 100u, 101u, 511u, 512u, 1024u, 4095u, 4097u, 6000u, 8191u, 8193u, 12000u}) {
    cases.push_back({"CutAt" + std::to_string(size), cut_at(size), Outcome::set_aside});
  }
  return cases;
}

// The program, where the player's user can run it: as root, a copy in a
// directory that user can reach.
std::string program() {
  static const std::string path = [] {
    if (::geteuid() != 0) return std::string(VX_SIM_BINARY);
    static TempDir copy;
    ::chmod(copy.path().c_str(), 0755);
    const std::string target = copy.file("vantorix-sim");
    fs::copy_file(VX_SIM_BINARY, target);
    ::chmod(target.c_str(), 0755);
    return target;
  }();
  return path;
}

struct ProgramRun {
  int exit = -1;
  bool crashed = false;
  std::string out;
  std::string err;
};

// Runs the program on `store` as the player owning `home` (nobody, when the
// tests run as root).
ProgramRun run_as_player(const std::string& home, const std::string& store, int number) {
  const std::string base = home + "/run" + std::to_string(number);
  write_file(base + ".script", kPlay);
  std::string as_player;
  if (::geteuid() == 0) as_player = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
  const std::string command = as_player + "'" + program() + "' --store '" + store + "' '" + base +
                              ".script' > '" + base + ".out' 2> '" + base + ".err'";
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.crashed = !WIFEXITED(status) || WEXITSTATUS(status) > 2;
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = read_file(base + ".out");
  run.err = read_file(base + ".err");
  for (const char* suffix : {".script", ".out", ".err"}) fs::remove(base + suffix);
  return run;
}

// The last lines of the program's output, for a failure's message.
std::string tail(const std::string& out) {
  return out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
}

// Hands `dir` and what is in it to the player.
void give_to_player(const std::string& dir) {
  if (::geteuid() != 0) return;
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  ASSERT_EQ(::chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    ASSERT_EQ(::lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
}

// The files of the store in `dir` that a set-aside left, named as before.
Files set_aside_in(const std::string& dir, const std::string& base) {
  Files out;
  for (const auto& [name, bytes] : files_in(dir)) {
    if (name.rfind(base + ".unreadable-", 0) != 0) continue;
    std::string suffix;
    for (const std::string s : {"-wal", "-journal", "-shm"})
      if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
        suffix = s;
    out[base + suffix] = bytes;
  }
  return out;
}

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileStoreTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileStoreTest, NoCrashAClearMessageTheBytesKeptAndTheGamePlays) {
  const HostileCase& c = GetParam();
  TempDir home;
  const std::string dir = home.file("saves");
  fs::create_directory(dir);
  const std::string path = dir + "/vantorix.db";
  c.make(path);
  if (::testing::Test::HasFatalFailure()) return;
  const Files before = files_in(dir);
  give_to_player(home.path());
  ::chmod(home.path().c_str(), 0755);
  if (fs::is_regular_file(path)) {
    ASSERT_EQ(::chmod(path.c_str(), c.file_mode), 0);
  }
  ASSERT_EQ(::chmod(dir.c_str(), c.dir_mode), 0);

  const ProgramRun run = run_as_player(home.path(), path, 1);
  ::chmod(dir.c_str(), 0700);
  ASSERT_FALSE(run.crashed) << "exit " << run.exit << "\n" << run.err;
  // Whatever happened to the file is said on standard error, naming it.
  if (c.outcome != Outcome::loaded) {
    EXPECT_NE(run.err.find("vantorix-sim: store: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
  }
  if (c.outcome == Outcome::refused) {
    EXPECT_EQ(run.exit, 1) << run.err;
    EXPECT_NE(run.err.find("another program"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  } else {
    EXPECT_EQ(run.exit, 0) << run.err
                           << run.out.substr(run.out.size() > 3000 ? run.out.size() - 3000 : 0);
    EXPECT_NE(run.out.find("\"event\":\"end\""), std::string::npos);
  }

  switch (c.outcome) {
    case Outcome::set_aside:
      EXPECT_NE(run.err.find("moved it to"), std::string::npos) << run.err;
      EXPECT_EQ(set_aside_in(dir, "vantorix.db"), before);
      break;
    case Outcome::refused:
    case Outcome::in_memory:
      EXPECT_EQ(files_in(dir), before);
      if (c.outcome == Outcome::in_memory) {
        EXPECT_NE(run.err.find("in memory"), std::string::npos) << run.err;
      }
      break;
    case Outcome::read_only:
      EXPECT_NE(run.err.find("will not be kept"), std::string::npos) << run.err;
      EXPECT_EQ(files_in(dir), before);
      break;
    case Outcome::loaded: {
      // The game's own store: it took the battle's save, and opens cleanly
      // at the next start.
      EXPECT_EQ(run.err.find("moved it to"), std::string::npos) << run.err;
      const ProgramRun again = run_as_player(home.path(), path, 2);
      EXPECT_EQ(again.exit, 0) << again.err << tail(again.out);
      EXPECT_EQ(again.err.find("vantorix-sim: store: "), std::string::npos) << again.err;
      break;
    }
  }
}

// The autopilot's runs open the store the same way: another program's
// database is refused there too, untouched, rather than played on.
TEST(HostileStoreAutopilotTest, AnotherProgramsDatabaseIsRefusedUntouched) {
  testing::TempDir dir;
  const std::string path = dir.file("theirs.db");
  database("CREATE TABLE customers(id INTEGER PRIMARY KEY, name TEXT);")(path);
  const std::string bytes = read_file(path);
  const testing::SimRun run = testing::run_sim_with(dir, "--autopilot --minutes 1 --store " + path);
  EXPECT_EQ(run.exit, 1) << run.err;
  EXPECT_NE(run.err.find("another program"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(read_file(path), bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileStoreTest, ::testing::ValuesIn(hostile_cases()),
                         [](const ::testing::TestParamInfo<HostileCase>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace vx::sim
