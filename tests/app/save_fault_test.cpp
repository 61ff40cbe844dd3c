// A battle save hit by a failing disk or a crash at every write, sync and
// truncate it makes, as SQLite is tested itself: whatever the moment, the
// next start of the game reads the whole snapshot it had before or the whole
// new one, never a mix, and the game starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "app/store/open_store.hpp"
#include "content/application.hpp"
#include "platform/world.hpp"
#include "scenes/scene_controller.hpp"
#include "state/the_variables.hpp"
#include "tests/app/fault_vfs.hpp"
#include "tests/state/store_test_support.hpp"

namespace vx {
namespace {

namespace fs = std::filesystem;
using testing::FaultVfs;
using V = TheVariables;
// Every key of a store with its type and value, as the game reads them.
using Contents = std::map<std::string, std::string>;

constexpr double kFrame = 1.0 / 60;

void run(World& world, double seconds) {
  for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) world.step(kFrame);
}

Contents contents_of(const Store& store) {
  Contents out;
  for (const std::string& key : store.keys()) {
    switch (store.type_of(key)) {
      case StoreType::int_value:
        out[key] = "int " + std::to_string(store.get_int(key));
        break;
      case StoreType::float_value:
        out[key] = "float " + std::to_string(store.get_float(key));
        break;
      case StoreType::string_value:
        out[key] = "string " + store.get_string(key);
        break;
      case StoreType::none:
        out[key] = "unknown";
    }
  }
  return out;
}

// Each key of `found` that is neither the old value nor the new one.
std::string differences(const Contents& found, const Contents& old_one, const Contents& new_one) {
  std::string out;
  auto value = [](const Contents& c, const std::string& key) {
    auto it = c.find(key);
    return it == c.end() ? std::string("(none)") : it->second;
  };
  Contents all = old_one;
  all.insert(found.begin(), found.end());
  all.insert(new_one.begin(), new_one.end());
  for (const auto& [key, ignored] : all)
    out += "\n  " + key + ": " + value(found, key) + " (old " + value(old_one, key) + ", new " +
           value(new_one, key) + ")";
  return out;
}

// What a left battle holds; the two battles of the test differ in every
// value the save writes from the record.
struct Battle {
  int guide, life, killed, charges;
  std::array<int, 3> squad, status;
  Vec3 trooper;
  float heading;
};
const Battle kFirst = {0, 40, 3, 2, {0, 1, 2}, {1, 1, 1}, {31.5f, 0, 8.25f}, 90};
const Battle kSecond = {1, 75, 8, 5, {3, 5, 7}, {0, 1, 1}, {6.5f, 0, 33.75f}, 225};

// One run of the game on the store file: it opens the store as the game
// does, opens the battle screen (a new battle, or the resume of the stored
// one), sets what the battle left, leaves it through the battle save and
// closes the store.
void play_and_leave(const std::string& file, const Battle& battle) {
  std::unique_ptr<Store> store = open_store(file, nullptr);
  reset_the_variables();
  World world(7);
  start_application(world, *store);
  run(world, 1.1);
  V::guide = 0;
  V::squad = battle.squad;
  V::squadstatus = battle.status;
  world.find("SceneController")->get<SceneController>()->GameScene();
  run(world, 0.6);
  Object* trooper = world.find_with_tag("Player");
  ASSERT_NE(trooper, nullptr);
  ASSERT_EQ(V::status, "Playing");
  trooper->set_position(battle.trooper);
  trooper->set_euler_angles({0, battle.heading, 0});
  V::guide = battle.guide;
  V::life = battle.life;
  V::marinekilled = battle.killed;
  V::marinecountQ1 = battle.killed;
  V::health = V::speed = V::shield = V::laser = V::rocket = V::grenade = V::ghost = battle.charges;
  V::status = "QuitingPaused";
  run(world, 2);
  ASSERT_EQ(V::currentscene, "main");
}

struct Journal {
  const char* name;
  bool shared_memory;
  char header_version;  // bytes 18 and 19 of the database file
};
void PrintTo(const Journal& journal, std::ostream* out) { *out << journal.name; }

class SaveFaultTest : public ::testing::TestWithParam<Journal> {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vx-fault-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    vfs_ = std::make_unique<FaultVfs>(GetParam().shared_memory);
  }
  void TearDown() override {
    vfs_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string file() const { return (dir_ / "vantorix.db").string(); }
  // Puts back the store as the first battle left it, alone in the directory.
  void restore_first_save() {
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path() != first_save_) fs::remove(entry.path());
    fs::copy_file(first_save_, file(), fs::copy_options::overwrite_existing);
  }
  Contents next_start(std::string* message) {
    std::unique_ptr<Store> store = open_store(file(), message);
    return contents_of(*store);
  }

  fs::path dir_;
  fs::path first_save_;
  std::unique_ptr<FaultVfs> vfs_;
  testing::LogCapture quiet_;
};

TEST_P(SaveFaultTest, EveryFaultLeavesTheOldSnapshotOrTheNewOneAndTheGameStarts) {
  // The first battle on a fresh store, then its file kept aside.
  play_and_leave(file(), kFirst);
  first_save_ = dir_ / "first-save.db";
  ASSERT_FALSE(fs::exists(file() + "-wal"));
  ASSERT_FALSE(fs::exists(file() + "-journal"));
  fs::copy_file(file(), first_save_);
  {
    std::ifstream in(file(), std::ios::binary);
    std::string header(20, '\0');
    in.read(header.data(), 20);
    EXPECT_EQ(header[18], GetParam().header_version) << GetParam().name;
  }
  std::string message;
  const Contents old_snapshot = next_start(&message);
  ASSERT_EQ(old_snapshot.at("VX_status"), "string Saved");
  ASSERT_EQ(old_snapshot.at("VX_life"), "int 40");

  // The second battle saved with nothing in the way: the new snapshot, and
  // the number of calls that change a file on the way.
  restore_first_save();
  vfs_->disarm();
  play_and_leave(file(), kSecond);
  const int calls = vfs_->calls();
  const std::vector<std::string> call_names = vfs_->call_names();
  const Contents new_snapshot = next_start(&message);
  ASSERT_EQ(new_snapshot.at("VX_life"), "int 75");
  for (const char* key :
       {"VX_guide", "VX_life", "VX_Squad1", "VX_Squad2", "VX_Squad3", "VX_SquadStatus1",
        "VX_trooperX", "VX_trooperZ", "VX_trooperRotY", "VX_trooperPowerUps", "VX_drovaksadded"}) {
    EXPECT_NE(new_snapshot.at(key), old_snapshot.at(key)) << key << " tells the snapshots apart";
  }
  ASSERT_GE(calls, 2) << "the save writes and syncs";

  for (FaultVfs::Mode mode : {FaultVfs::Mode::fail, FaultVfs::Mode::crash}) {
    const char* mode_name = mode == FaultVfs::Mode::fail ? "fail" : "crash";
    int kept_old = 0, got_new = 0;
    bool first_kept_old = false;
    for (int nth = 1; nth <= calls; ++nth) {
      SCOPED_TRACE(std::string(mode_name) + " at call " + std::to_string(nth) + " of " +
                   std::to_string(calls) + ", " + call_names[static_cast<std::size_t>(nth - 1)]);
      restore_first_save();
      vfs_->arm(mode, nth);
      play_and_leave(file(), kSecond);
      EXPECT_TRUE(vfs_->fired());
      vfs_->disarm();

      const Contents found = next_start(&message);
      EXPECT_EQ(message, "");
      const bool is_old = found == old_snapshot;
      const bool is_new = found == new_snapshot;
      EXPECT_TRUE(is_old || is_new) << "a mix:" << differences(found, old_snapshot, new_snapshot);
      kept_old += is_old ? 1 : 0;
      if (nth == 1) first_kept_old = is_old;
      got_new += is_new ? 1 : 0;

      // The game starts on it and offers the battle it holds.
      std::unique_ptr<Store> store = open_store(file(), nullptr);
      reset_the_variables();
      World world(3);
      start_application(world, *store);
      run(world, 1.1);
      EXPECT_NE(world.find_with_tag("Main"), nullptr);
      EXPECT_EQ(V::status, "Saved");
      EXPECT_EQ(V::life, is_new ? kSecond.life : kFirst.life);
    }
    // A crash at the first call leaves the old snapshot. The log's commit is
    // its sync, so a crash after it keeps the new one; the rollback
    // journal's commit is the journal's deletion, after every counted call,
    // so there a crash always leaves the old one. A failed call only delays
    // the save: the store tries again before it closes.
    if (mode == FaultVfs::Mode::crash) {
      EXPECT_TRUE(first_kept_old);
      EXPECT_EQ(got_new > 0, GetParam().shared_memory);
    } else {
      EXPECT_EQ(got_new, calls);
    }
    std::cout << GetParam().name << ", " << mode_name << ": " << calls << " faults, " << kept_old
              << " kept the old snapshot, " << got_new << " the new one\n";
  }
}

INSTANTIATE_TEST_SUITE_P(Journals, SaveFaultTest,
                         ::testing::Values(Journal{"WriteAheadLog", true, 2},
                                           Journal{"RollbackJournal", false, 1}),
                         [](const auto& journal) { return std::string(journal.param.name); });

}  // namespace
}  // namespace vx
