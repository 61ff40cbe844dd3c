/*
 * Runs the game's set-up on a store in memory and compares what ends up in the record
 * TheVariables, in the store and in the log. An empty store, or one of version 1, is filled with
 * first-run values; a store with another version is loaded into the record, and the battle
 * snapshot in it only when the status allows a resume. The record is static and so shared by all
 * tests, which is why the fixture resets it around each test and the loops reset it again before
 * each case. Most loading tests start from one filled store and change just the keys they are
 * about.
 */
#include "state/game_setup.hpp"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <variant>
#include <vector>

#include "platform/memory_store.hpp"
#include "state/list_codec.hpp"
#include "state/the_variables.hpp"
#include "tests/state/store_test_support.hpp"

namespace vx {
namespace {

using V = TheVariables;
using testing::LogCapture;
using testing::run_game_setup;
using Value = MemoryStore::Value;

// Every key of a first run with its value, in the order it is written.
std::vector<std::pair<std::string, Value>> first_run_values() {
  // The f is part of the stored text. The list reader does not take 0.0f for a number, but a first
  // run stores the status NotStarted, under which these lists are not read back.
  const std::string zero_floats = "0.0f,0.0f,0.0f,0.0f,0.0f,0.0f,0.0f,0.0f,0.0f,0.0f";
  // The type of each literal counts as well as its value: 2.0f is stored as a float and 1 as an
  // int, and the comparison tells them apart.
  return {
      {"VX_version", 2.0f},
      {"VX_guide", 1},
      {"VX_shotside", std::string("R")},
      {"VX_gametype", std::string("Story")},
      {"VX_Squad1", 0},
      {"VX_SquadStatus1", 1},
      {"VX_Squad2", 1},
      {"VX_SquadStatus2", 1},
      {"VX_Squad3", 99},
      {"VX_SquadStatus3", 0},
      {"VX_trooper", 1},
      {"VX_Max1", 0},
      {"VX_Max2", 0},
      {"VX_Max3", 0},
      {"VX_Max4", 0},
      {"VX_Zoe1", 0},
      {"VX_Zoe2", 0},
      {"VX_Zoe3", 0},
      {"VX_Zoe4", 0},
      {"VX_status", std::string("NotStarted")},
      {"VX_life", 100},
      {"VX_trooperX", 15.0f},
      {"VX_trooperZ", 24.0f},
      {"VX_trooperRotY", 0.0f},
      {"VX_trooperPowerUps", std::string("1,1,1,10,1,1,1")},
      {"VX_drovaksX", zero_floats},
      {"VX_drovaksZ", zero_floats},
      {"VX_drovakstype", std::string("0,0,0,0,0,0,0,0,0,0")},
      {"VX_drovaksnum", std::string("0,0,0,0,0,0,0,0,0,0")},
      {"VX_drovaksadded", std::string("0,0,0,0,0")},
  };
}

// Compares the order of writing first, then the number of keys, so that a left-over key is
// noticed, then each value. An ASSERT that fails in here leaves only this helper; the calling test
// goes on.
void expect_first_run_store(const MemoryStore& store) {
  const auto expected = first_run_values();
  std::vector<std::string> order;
  for (const auto& [key, value] : expected) order.push_back(key);
  EXPECT_EQ(store.write_order(), order);
  ASSERT_EQ(store.values().size(), expected.size());
  for (const auto& [key, value] : expected) {
    auto it = store.values().find(key);
    ASSERT_NE(it, store.values().end()) << key;
    EXPECT_EQ(it->second, value) << key;
  }
}

// A store as a left battle leaves it: settings, squad, best kill counts and
// a full snapshot, all different from the record defaults.
void fill_saved_battle(Store& store, const std::string& status) {
  store.set_float("VX_version", 2.0f);
  store.set_int("VX_guide", 0);
  store.set_string("VX_shotside", "L");
  store.set_string("VX_gametype", "Story");
  store.set_int("VX_trooper", 5);
  store.set_int("VX_Squad1", 3);
  store.set_int("VX_SquadStatus1", 0);
  store.set_int("VX_Squad2", 7);
  store.set_int("VX_SquadStatus2", 1);
  store.set_int("VX_Squad3", 3);
  store.set_int("VX_SquadStatus3", 1);
  for (int k = 1; k <= 4; ++k) {
    // Max1 to Max4 become 11 to 14 and Zoe1 to Zoe4 become 21 to 24, so a score loaded into the
    // wrong place shows at once.
    store.set_int("VX_Max" + std::to_string(k), 10 + k);
    store.set_int("VX_Zoe" + std::to_string(k), 20 + k);
  }
  store.set_string("VX_status", status);
  store.set_int("VX_life", 37);
  // The seven pieces are, in order, health, speed, shield, laser, rocket, grenade and ghost.
  store.set_string("VX_trooperPowerUps", "2,3,4,5,6,7,8");
  store.set_float("VX_trooperX", 31.25f);
  store.set_float("VX_trooperZ", 8.5f);
  store.set_float("VX_trooperRotY", -90.0f);
  // The first four pieces are the marine counts Q1 to Q4, the fifth is the number killed.
  store.set_string("VX_drovaksadded", "9,8,7,6,30");
  // Three pieces for arrays of ten: the other seven elements show what loading leaves alone.
  store.set_string("VX_drovaksX", "12.34567,-3.5,7");
  store.set_string("VX_drovaksZ", "1,2,3");
  store.set_string("VX_drovakstype", "1,2,3");
  store.set_string("VX_drovaksnum", "4,3,2");
}

class GameSetupTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_the_variables(); }
  // Resetting afterwards as well keeps this test's values from reaching other tests in the same
  // program.
  void TearDown() override { reset_the_variables(); }

  MemoryStore store_;
  LogCapture log_;
};

TEST_F(GameSetupTest, FirstRunWritesEveryKeyInOrderAndKeepsTheRecord) {
  run_game_setup(store_);
  expect_first_run_store(store_);
  // The record keeps its defaults, though the stored power-ups differ.
  EXPECT_EQ(V::laser, 20);
  // The stored text 1,1,1,10,1,1,1 has laser 10 and rocket 1, while the record stays at 20 and 2:
  // a first run writes the store and does not load it back.
  EXPECT_EQ(V::rocket, 2);
  EXPECT_EQ(V::status, "NotStarted");
  EXPECT_EQ(V::squad, (std::array<int, 3>{0, 1, 99}));
  EXPECT_EQ(V::squadstatus, (std::array<int, 3>{1, 1, 0}));
  EXPECT_EQ(V::tropperX, 15.0f);
  EXPECT_EQ(log_.count(LogLevel::warning), 0u);
}

// Guide, shot side, trooper, status, life and position are written from what the record holds at
// the time, but the squad is written as 0, 1, 99 whatever the record says. The record's own squad
// stays as it was, so the two differ until the next load.
TEST_F(GameSetupTest, FirstRunTakesSettingsFromTheRecordAndTheSquadFromTheDefaults) {
  V::guide = 0;
  V::shotside = "L";
  V::trooper = 4;
  V::status = "Playing";
  V::life = 60;
  V::tropperX = 2.5f;
  V::squad = {5, 6, 7};
  run_game_setup(store_);
  EXPECT_EQ(store_.get_int("VX_guide"), 0);
  EXPECT_EQ(store_.get_string("VX_shotside"), "L");
  EXPECT_EQ(store_.get_int("VX_trooper"), 4);
  EXPECT_EQ(store_.get_string("VX_status"), "Playing");
  EXPECT_EQ(store_.get_int("VX_life"), 60);
  EXPECT_EQ(store_.get_float("VX_trooperX"), 2.5f);
  EXPECT_EQ(store_.get_int("VX_Squad1"), 0);
  EXPECT_EQ(store_.get_int("VX_Squad3"), 99);
  EXPECT_EQ(V::squad, (std::array<int, 3>{5, 6, 7}));
}

// The first call leaves version 2 in the store, so the second one takes the loading path and
// overwrites the changes made to the record in between.
TEST_F(GameSetupTest, SecondStartLoadsWhatTheFirstRunWrote) {
  run_game_setup(store_);
  V::guide = 0;
  V::shotside = "L";
  V::squad = {4, 4, 4};
  V::laser = 3;
  run_game_setup(store_);
  EXPECT_EQ(V::guide, 1);
  EXPECT_EQ(V::shotside, "R");
  EXPECT_EQ(V::squad, (std::array<int, 3>{0, 1, 99}));
  // "NotStarted" is not resumable: the first-run power-up text is not read.
  EXPECT_EQ(V::laser, 3);
  // The number of keys written is still that of the first run, so the second start added none.
  EXPECT_EQ(store_.write_order().size(), first_run_values().size());
}

TEST_F(GameSetupTest, StoredVersionOneWipesAndWritesTheFirstRun) {
  fill_saved_battle(store_, "Saved");
  store_.set_float("VX_version", 1.0f);
  // A key the game does not know shows that the store is emptied, not just overwritten key by key.
  store_.set_string("VX_left_over", "x");
  run_game_setup(store_);
  expect_first_run_store(store_);
  EXPECT_FALSE(store_.has("VX_left_over"));
  // Nothing of the wiped store reaches the record.
  EXPECT_EQ(V::trooperscore, (std::array<int, 8>{}));
  EXPECT_EQ(V::guide, 1);
  EXPECT_EQ(V::life, 100);
}

TEST_F(GameSetupTest, OtherVersionsLoadNormally) {
  // Only a version of exactly 1 wipes. 1.0000001f is the next float above 1 and loads, so the
  // comparison has no tolerance, and 0.5 loads too, so it is not a test for older versions.
  for (float version : {2.0f, 3.5f, 1.5f, 0.5f, 1.0000001f}) {
    SCOPED_TRACE(version);
    reset_the_variables();
    MemoryStore store;
    fill_saved_battle(store, "NotStarted");
    store.set_float("VX_version", version);
    store.set_string("VX_left_over", "x");
    run_game_setup(store);
    EXPECT_TRUE(store.has("VX_left_over"));
    EXPECT_EQ(V::version, version);
    EXPECT_EQ(V::guide, 0);
    EXPECT_EQ(V::trooper, 5);
    EXPECT_EQ(store.get_int("VX_Max1"), 11);
  }
}

TEST_F(GameSetupTest, SettingsSquadScoresAndStatusLoadAtEveryStart) {
  fill_saved_battle(store_, "GameOver");
  run_game_setup(store_);
  EXPECT_EQ(V::guide, 0);
  EXPECT_EQ(V::shotside, "L");
  EXPECT_EQ(V::gametype, "Story");
  EXPECT_EQ(V::trooper, 5);
  // The same trooper in slots 1 and 3 is loaded as stored; duplicates are not removed.
  EXPECT_EQ(V::squad, (std::array<int, 3>{3, 7, 3}));
  EXPECT_EQ(V::squadstatus, (std::array<int, 3>{0, 1, 1}));
  // Max1..Max4 are the even roster indices, Zoe1..Zoe4 the odd ones.
  EXPECT_EQ(V::trooperscore, (std::array<int, 8>{11, 21, 12, 22, 13, 23, 14, 24}));
  EXPECT_EQ(V::status, "GameOver");
}

TEST_F(GameSetupTest, SnapshotLoadsOnlyForSavedOrPaused) {
  struct Case {
    const char* status;
    bool snapshot;
  };
  // The status has to match in full and in case: neither QuitingPaused nor saved in small letters
  // loads the snapshot.
  const Case cases[] = {
      {"Saved", true},          {"Paused", true},    {"NotStarted", false}, {"Playing", false},
      {"QuitingPaused", false}, {"GameOver", false}, {"saved", false},      {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    reset_the_variables();
    MemoryStore store;
    fill_saved_battle(store, c.status);
    run_game_setup(store);
    // The status itself is loaded in every case, also when it rules the snapshot out.
    EXPECT_EQ(V::status, c.status);
    if (c.snapshot) {
      EXPECT_EQ(V::life, 37);
      EXPECT_EQ(V::health, 2);
      EXPECT_EQ(V::speed, 3);
      EXPECT_EQ(V::shield, 4);
      EXPECT_EQ(V::laser, 5);
      EXPECT_EQ(V::rocket, 6);
      EXPECT_EQ(V::grenade, 7);
      EXPECT_EQ(V::ghost, 8);
      EXPECT_EQ(V::tropperX, 31.25f);
      EXPECT_EQ(V::tropperZ, 8.5f);
      EXPECT_EQ(V::tropperRotY, -90.0f);
      EXPECT_EQ(V::marinecountQ1, 9);
      EXPECT_EQ(V::marinecountQ2, 8);
      EXPECT_EQ(V::marinecountQ3, 7);
      EXPECT_EQ(V::marinecountQ4, 6);
      EXPECT_EQ(V::marinekilled, 30);
      EXPECT_EQ(V::drovaksX, (std::array<float, 10>{12.34567f, -3.5f, 7.0f}));
      EXPECT_EQ(V::drovaksZ, (std::array<float, 10>{1, 2, 3}));
      EXPECT_EQ(V::drovakstype, (std::array<int, 10>{1, 2, 3}));
      EXPECT_EQ(V::drovaksnum, (std::array<int, 10>{4, 3, 2}));
    } else {
      // The store holds the same battle as in the other branch, so these defaults show that it was
      // passed over.
      EXPECT_EQ(V::life, 100);
      EXPECT_EQ(V::health, 1);
      EXPECT_EQ(V::laser, 20);
      EXPECT_EQ(V::rocket, 2);
      EXPECT_EQ(V::tropperX, 15.0f);
      EXPECT_EQ(V::marinekilled, 0);
      EXPECT_EQ(V::drovaksX, (std::array<float, 10>{}));
      EXPECT_EQ(V::drovakstype, (std::array<int, 10>{}));
    }
    // The spawn total is never stored.
    EXPECT_EQ(V::marinecount, 0);
  }
}

// The range is 0 to 999 at both ends: 1000 becomes 999, -1 becomes 0, and 999 and 0 stay. The
// status has to be Saved, or the charges and counters would not be read at all.
TEST_F(GameSetupTest, StoredChargesAndCountsAreBroughtIntoTheRangeTheGameAddsTo) {
  struct Case {
    const char* stored;
    int expected;
  };
  // Each stored value goes into every charge, every counter and every best
  // kill count at once.
  const Case cases[] = {
      {"2147483647", 999}, {"1000", 999},      {"999", 999}, {"0", 0},
      {"-1", 0},           {"-2147483648", 0}, {"17", 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    reset_the_variables();
    MemoryStore store;
    fill_saved_battle(store, "Saved");
    const std::string v = c.stored;
    store.set_string("VX_trooperPowerUps",
                     v + "," + v + "," + v + "," + v + "," + v + "," + v + "," + v);
    store.set_string("VX_drovaksadded", v + "," + v + "," + v + "," + v + "," + v);
    const int stored = std::stoi(v);
    for (int k = 1; k <= 4; ++k) {
      store.set_int("VX_Max" + std::to_string(k), stored);
      store.set_int("VX_Zoe" + std::to_string(k), stored);
    }
    // A capture for each case keeps a warning from an earlier case from answering for this one.
    LogCapture log;
    run_game_setup(store);
    const int e = c.expected;
    EXPECT_EQ((std::array<int, 7>{V::health, V::speed, V::shield, V::laser, V::rocket, V::grenade,
                                  V::ghost}),
              (std::array<int, 7>{e, e, e, e, e, e, e}));
    EXPECT_EQ((std::array<int, 5>{V::marinecountQ1, V::marinecountQ2, V::marinecountQ3,
                                  V::marinecountQ4, V::marinekilled}),
              (std::array<int, 5>{e, e, e, e, e}));
    EXPECT_EQ(V::trooperscore, (std::array<int, 8>{e, e, e, e, e, e, e, e}));
    // A warning is due exactly when the value was changed: 1000 is reported, 999 is not.
    EXPECT_EQ(log.has(LogLevel::warning, {"VX_trooperPowerUps", c.stored}), e != stored);
  }
}

// The roster has the indices 0 to 7, and 99 marks an empty slot. INT_MAX and -1 are neither, so
// both slots become 99, and their status drops from 1 to 0 along with them.
TEST_F(GameSetupTest, ASquadSlotHoldingNoTrooperOfTheRosterReadsAsEmpty) {
  fill_saved_battle(store_, "Saved");
  store_.set_int("VX_Squad1", INT_MAX);
  store_.set_int("VX_SquadStatus1", 1);
  store_.set_int("VX_Squad2", -1);
  store_.set_int("VX_SquadStatus2", 1);
  store_.set_int("VX_Squad3", 7);
  store_.set_int("VX_SquadStatus3", 1);
  run_game_setup(store_);
  EXPECT_EQ(V::squad, (std::array<int, 3>{99, 99, 7}));
  EXPECT_EQ(V::squadstatus, (std::array<int, 3>{0, 0, 1}));
  EXPECT_TRUE(log_.has(LogLevel::warning, {"VX_Squad1", "2147483647"}));
  // The roster's own indices and the empty mark load as stored; an empty
  // slot marked able to fight would leave a battle nobody can enter, so it
  // reads as fallen.
  reset_the_variables();
  MemoryStore store;
  fill_saved_battle(store, "Saved");
  // Slot 1 tests the lowest valid index, and its status 0 comes from the filled store. Slot 3 is
  // empty but marked 1 there, so this time the status is what gets corrected and reported.
  store.set_int("VX_Squad1", 0);
  store.set_int("VX_Squad3", 99);
  run_game_setup(store);
  EXPECT_EQ(V::squad, (std::array<int, 3>{0, 7, 99}));
  EXPECT_EQ(V::squadstatus, (std::array<int, 3>{0, 1, 0}));
  EXPECT_TRUE(log_.has(LogLevel::warning, {"VX_SquadStatus3", "empty slot"}));
}

// Life is held between -999 and 100. Zero is no lower bound: -20 loads unchanged, and only
// something as far down as INT_MIN is raised to -999.
TEST_F(GameSetupTest, StoredLifeIsKeptWithinWhatHitsAndHealingCanReach) {
  const std::pair<int, int> cases[] = {{37, 37},   {100, 100},     {0, 0},         {-20, -20},
                                       {101, 100}, {INT_MAX, 100}, {INT_MIN, -999}};
  for (const auto& [stored, expected] : cases) {
    SCOPED_TRACE(stored);
    reset_the_variables();
    MemoryStore store;
    fill_saved_battle(store, "Saved");
    store.set_int("VX_life", stored);
    run_game_setup(store);
    EXPECT_EQ(V::life, expected);
  }
}

// An empty X list holds back all four lists: Z, type and number have three pieces each in the
// store, yet the record keeps its own values for them too.
TEST_F(GameSetupTest, EmptyDrovakListKeepsTheRecordsLists) {
  fill_saved_battle(store_, "Saved");
  store_.set_string("VX_drovaksX", "");
  V::drovaksX = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  V::drovaksZ = {6, 6, 6, 6, 6, 6, 6, 6, 6, 6};
  V::drovakstype = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  V::drovaksnum = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  run_game_setup(store_);
  EXPECT_EQ(V::drovaksX, (std::array<float, 10>{5, 5, 5, 5, 5, 5, 5, 5, 5, 5}));
  EXPECT_EQ(V::drovaksZ, (std::array<float, 10>{6, 6, 6, 6, 6, 6, 6, 6, 6, 6}));
  EXPECT_EQ(V::drovakstype, (std::array<int, 10>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(V::drovaksnum, (std::array<int, 10>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
  // The rest of the snapshot still loads.
  EXPECT_EQ(V::life, 37);
  EXPECT_EQ(log_.count(LogLevel::warning), 0u);
}

// Once the X list has text, each list goes by its own length: Z has one piece and changes one
// element, though X has two. Elements past the last piece keep what the record held and are not
// set to zero.
TEST_F(GameSetupTest, EachDrovakListFillsOnlyAsManyElementsAsItHasPieces) {
  fill_saved_battle(store_, "Paused");
  store_.set_string("VX_drovaksX", "1.5,2.5");
  store_.set_string("VX_drovaksZ", "3.5");
  store_.set_string("VX_drovakstype", "1,2,3,4");
  store_.set_string("VX_drovaksnum", "4,4");
  V::drovaksX = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  V::drovaksZ = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  V::drovakstype = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  V::drovaksnum = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  run_game_setup(store_);
  EXPECT_EQ(V::drovaksX, (std::array<float, 10>{1.5f, 2.5f, 9, 9, 9, 9, 9, 9, 9, 9}));
  EXPECT_EQ(V::drovaksZ, (std::array<float, 10>{3.5f, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
  EXPECT_EQ(V::drovakstype, (std::array<int, 10>{1, 2, 3, 4, 9, 9, 9, 9, 9, 9}));
  EXPECT_EQ(V::drovaksnum, (std::array<int, 10>{4, 4, 9, 9, 9, 9, 9, 9, 9, 9}));
}

TEST_F(GameSetupTest, SavedFloatListsReadBackExactly) {
  const std::array<float, 10> xs = {12.34567f, -3.5f, 7, 15, 0.1f, 1e-3f, 24.5f, 39.99f, 0, 20};
  const std::array<float, 10> zs = {0.3333333f, 1.1f, 2.2f, 3.3f, 4.4f,
                                    5.5f,       6.6f, 7.7f, 8.8f, 19.999f};
  fill_saved_battle(store_, "Saved");
  store_.set_string("VX_drovaksX", join_floats(xs));
  store_.set_string("VX_drovaksZ", join_floats(zs));
  // Pins the stored text as well: whole numbers carry no decimal point and 1e-3f is written as
  // 0.001. The comparisons below are exact, so the text must have enough digits to give back the
  // same float.
  EXPECT_EQ(store_.get_string("VX_drovaksX"), "12.34567,-3.5,7,15,0.1,0.001,24.5,39.99,0,20");
  run_game_setup(store_);
  EXPECT_EQ(V::drovaksX, xs);
  EXPECT_EQ(V::drovaksZ, zs);
}

// A bad piece keeps its place in the list. In 2,,4,five,6,7,8 the empty second piece makes speed 0
// and five makes laser 0, while shield still gets the 4 between them.
TEST_F(GameSetupTest, PieceThatIsNotANumberReadsAsZeroWithAWarning) {
  fill_saved_battle(store_, "Saved");
  store_.set_string("VX_drovakstype", "1,x,3");
  store_.set_string("VX_drovaksX", "1.5,0.0f,2.5");
  store_.set_string("VX_trooperPowerUps", "2,,4,five,6,7,8");
  run_game_setup(store_);
  EXPECT_EQ(V::drovakstype[0], 1);
  EXPECT_EQ(V::drovakstype[1], 0);
  EXPECT_EQ(V::drovakstype[2], 3);
  EXPECT_EQ(V::drovaksX[0], 1.5f);
  EXPECT_EQ(V::drovaksX[1], 0.0f);
  EXPECT_EQ(V::drovaksX[2], 2.5f);
  EXPECT_EQ(V::speed, 0);
  EXPECT_EQ(V::laser, 0);
  EXPECT_EQ(V::shield, 4);
  EXPECT_TRUE(log_.has(LogLevel::warning, {"VX_drovakstype", "\"x\""}));
  // The value alone would not show this, since 0.0f would be zero either way; the warning proves
  // that it was refused as a number.
  EXPECT_TRUE(log_.has(LogLevel::warning, {"VX_drovaksX", "\"0.0f\""}));
  EXPECT_TRUE(log_.has(LogLevel::warning, {"VX_trooperPowerUps", "\"five\""}));
}

TEST_F(GameSetupTest, ExtraPiecesAreIgnored) {
  fill_saved_battle(store_, "Saved");
  store_.set_string("VX_drovaksX", "1,2,3,4,5,6,7,8,9,10,11,12");
  store_.set_string("VX_drovaksZ", "1,2,3,4,5,6,7,8,9,10,11");
  store_.set_string("VX_drovakstype", "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1");
  store_.set_string("VX_drovaksnum", "2,2,2,2,2,2,2,2,2,2,2");
  store_.set_string("VX_trooperPowerUps", "2,3,4,5,6,7,8,9,10");
  store_.set_string("VX_drovaksadded", "1,2,3,4,5,6");
  run_game_setup(store_);
  EXPECT_EQ(V::drovaksX, (std::array<float, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(V::drovaksZ, (std::array<float, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(V::drovakstype, (std::array<int, 10>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(V::ghost, 8);
  // The fifth of the six pieces is the number killed; the sixth is dropped.
  EXPECT_EQ(V::marinekilled, 5);
  EXPECT_TRUE(log_.has(LogLevel::warning, {"VX_drovaksX", "12 pieces"}));
  EXPECT_TRUE(log_.has(LogLevel::warning, {"VX_trooperPowerUps", "9 pieces"}));
}

// The version key alone makes this a load and not a first run. A missing key then reads as 0 or
// empty text, not as the record's default: guide becomes 0 although a reset record has 1, and the
// squad becomes three times index 0, not the empty mark 99.
TEST_F(GameSetupTest, MissingKeysReadAsDefaults) {
  store_.set_float("VX_version", 2.0f);
  store_.set_string("VX_status", "Saved");
  V::drovaksX = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
  run_game_setup(store_);
  EXPECT_EQ(V::guide, 0);
  EXPECT_EQ(V::shotside, "");
  EXPECT_EQ(V::trooper, 0);
  EXPECT_EQ(V::squad, (std::array<int, 3>{}));
  EXPECT_EQ(V::trooperscore, (std::array<int, 8>{}));
  EXPECT_EQ(V::life, 0);
  EXPECT_EQ(V::tropperX, 0.0f);
  // A missing Drovak list reads as empty text: the record keeps its lists.
  EXPECT_EQ(V::drovaksX, (std::array<float, 10>{4, 4, 4, 4, 4, 4, 4, 4, 4, 4}));
  // Only the stored keys are there: loading writes nothing.
  EXPECT_EQ(store_.keys(), (std::vector<std::string>{"VX_status", "VX_version"}));
}

// Types are not converted: the text 1 is no int, and the int 3 is no float even though it would
// fit. Only the key concerned falls back to zero or empty text; trooper still loads as 5.
TEST_F(GameSetupTest, KeyOfAnotherTypeReadsAsDefaultWithAWarning) {
  fill_saved_battle(store_, "Saved");
  store_.set_string("VX_guide", "1");
  store_.set_int("VX_shotside", 1);
  store_.set_int("VX_trooperX", 3);
  V::guide = 1;
  run_game_setup(store_);
  EXPECT_EQ(V::guide, 0);
  EXPECT_EQ(V::shotside, "");
  EXPECT_EQ(V::tropperX, 0.0f);
  EXPECT_EQ(V::trooper, 5);
  // The warning names the type that was asked for, here int, while the store holds a string.
  EXPECT_TRUE(log_.has(LogLevel::warning, {"VX_guide", "int"}));
  EXPECT_TRUE(log_.has(LogLevel::warning, {"VX_shotside", "string"}));
  EXPECT_TRUE(log_.has(LogLevel::warning, {"VX_trooperX", "float"}));
}

}  // namespace
}  // namespace vx
