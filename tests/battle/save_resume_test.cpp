// Leaving a battle and coming back to it: what the battle save writes to the
// record and the store (as one batch, in a fixed key order), the rule that a
// battle without a destroyed Drovak is not resumable, and a resume after a
// restart of the application.
#include <gtest/gtest.h>

#include "state/game_setup.hpp"
#include "tests/battle/battle_rig.hpp"
#include "tests/battle/recording_store.hpp"

namespace vx {
namespace {

using test::BattleRig;
using test::RecordingStore;
using V = TheVariables;

const std::vector<std::string> kSaveKeys = {
    "VX_guide",           "VX_status",       "VX_life",         "VX_Squad1",
    "VX_SquadStatus1",    "VX_Squad2",       "VX_SquadStatus2", "VX_Squad3",
    "VX_SquadStatus3",    "VX_trooperX",     "VX_trooperZ",     "VX_trooperRotY",
    "VX_trooperPowerUps", "VX_drovaksadded", "VX_drovakstype",  "VX_drovaksnum",
    "VX_drovaksX",        "VX_drovaksZ"};

// A battle in progress with everything the snapshot holds set to values of
// its own, and the trooper moved and turned.
void play_a_while(BattleRig& rig) {
  V::squad = {4, 6, 2};
  V::squadstatus = {0, 1, 1};
  rig.open();
  rig.run(0.5);
  ASSERT_EQ(V::status, "Playing");
  rig.player()->set_position({31.5f, 0.1f, 8.25f});
  rig.player()->set_euler_angles({0, 135, 0});
  V::marinekilled = 5;
  V::marinecountQ1 = 3;
  V::marinecountQ2 = 4;
  V::marinecountQ3 = 5;
  V::marinecountQ4 = 6;
  V::marinecount = 18;
  V::life = 40;
  V::health = 2;
  V::speed = 3;
  V::shield = 4;
  V::laser = 17;
  V::rocket = 5;
  V::grenade = 6;
  V::ghost = 7;
  V::weapontype = "laser";
  V::guide = 0;
}

// Leaves through the popup while paused, as a player does.
void leave_paused(BattleRig& rig) {
  rig.pause_button->PausingGame();
  rig.frame();
  ASSERT_EQ(V::status, "Paused");
  rig.leave_control->GoingToTroopers();
  rig.frame();
}

TEST(SaveResumeTest, TheSaveWritesEveryKeyInOrderInsideOneBatch) {
  RecordingStore store;
  BattleRig rig;
  rig.world.set_store(&store);
  play_a_while(rig);
  store.events.clear();
  leave_paused(rig);

  std::vector<std::string> expected = {"begin"};
  expected.insert(expected.end(), kSaveKeys.begin(), kSaveKeys.end());
  expected.push_back("end");
  EXPECT_EQ(store.events, expected);

  EXPECT_EQ(store.get_string("VX_status"), "Saved");
  EXPECT_EQ(store.get_int("VX_guide"), 0);
  EXPECT_EQ(store.get_int("VX_life"), 40);
  const int squad[] = {4, 6, 2}, alive[] = {0, 1, 1};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(store.get_int("VX_Squad" + std::to_string(k + 1)), squad[k]);
    EXPECT_EQ(store.get_int("VX_SquadStatus" + std::to_string(k + 1)), alive[k]);
  }
  EXPECT_EQ(store.type_of("VX_trooperX"), StoreType::float_value);
  EXPECT_FLOAT_EQ(store.get_float("VX_trooperX"), 31.5f);
  EXPECT_FLOAT_EQ(store.get_float("VX_trooperZ"), 8.25f);
  EXPECT_NEAR(store.get_float("VX_trooperRotY"), 135, 1e-3f);
  EXPECT_EQ(store.get_string("VX_trooperPowerUps"), "2,3,4,17,5,6,7");
  EXPECT_EQ(store.get_string("VX_drovaksadded"), "3,4,5,6,5");
  for (const char* key : {"VX_drovakstype", "VX_drovaksnum", "VX_drovaksX", "VX_drovaksZ"})
    EXPECT_EQ(store.get_string(key), "") << key;  // no Drovak on the field

  EXPECT_FLOAT_EQ(V::tropperX, 31.5f);
  EXPECT_FLOAT_EQ(V::tropperZ, 8.25f);
  EXPECT_EQ(V::weapontype, "normal");
  EXPECT_EQ(V::status, "Saved");
}

TEST(SaveResumeTest, ABattleWithoutADestroyedDrovakIsStoredAsNotStarted) {
  struct Case {
    const char* name;
    int killed;
    bool finished;  // left from the end-of-battle popup
  };
  const Case cases[] = {{"left unfinished", 0, false}, {"left after the end", 100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingStore store;
    BattleRig rig;
    rig.world.set_store(&store);
    play_a_while(rig);
    V::marinekilled = c.killed;
    if (c.finished) {
      rig.frame(2);
      ASSERT_EQ(V::status, "GameOver");
      store.events.clear();  // the best kill count was written at the win
      rig.leave_control->GoingToTroopers();
      rig.frame();
    } else {
      leave_paused(rig);
    }
    EXPECT_EQ(V::status, "NotStarted");
    EXPECT_EQ(store.get_string("VX_status"), "NotStarted");
    EXPECT_EQ(store.get_int("VX_life"), 100);
    EXPECT_FLOAT_EQ(store.get_float("VX_trooperX"), 15);
    EXPECT_FLOAT_EQ(store.get_float("VX_trooperZ"), 24);
    EXPECT_FLOAT_EQ(store.get_float("VX_trooperRotY"), 0);
    EXPECT_EQ(store.get_string("VX_trooperPowerUps"), "1,1,1,20,2,1,1");
    EXPECT_EQ(store.get_string("VX_drovaksadded"), "0,0,0,0,0");
    EXPECT_EQ(store.get_int("VX_SquadStatus1"), 1);  // the whole squad again
    EXPECT_EQ(V::life, 100);
    EXPECT_FLOAT_EQ(V::tropperX, 15);
    EXPECT_EQ(V::weapontype, "normal");
    EXPECT_EQ(store.events.front(), "begin");
    EXPECT_EQ(store.events.back(), "end");
  }
}

// An application start on `store`: the start-up loader runs on the rig's
// world before the battle screen opens.
void start_up(BattleRig& rig, Store& store) {
  rig.world.set_store(&store);
  rig.world.create("GameSetup").add<GameSetup>();
  rig.frame();
}

TEST(SaveResumeTest, AResumeAfterARestartPlacesTheTrooperWithItsChargesAndCounters) {
  RecordingStore store;
  {
    BattleRig first;
    start_up(first, store);  // a first run
    ASSERT_TRUE(store.has("VX_version"));
    play_a_while(first);
    leave_paused(first);
    first.run(2);
    ASSERT_NE(first.world.find_with_tag("Main"), nullptr);
  }
  BattleRig rig;  // a fresh world and a fresh record
  start_up(rig, store);
  ASSERT_EQ(V::status, "Saved");
  EXPECT_EQ(V::marinecount, 0);  // never stored
  rig.open();
  rig.frame();
  EXPECT_EQ(V::status, "Loading2");
  rig.run(0.2);
  Object* trooper = rig.player();
  ASSERT_NE(trooper, nullptr);
  EXPECT_EQ(trooper->name, "Trooper6");  // the first living slot
  EXPECT_NEAR(trooper->position().x, 31.5f, 1e-4f);
  EXPECT_NEAR(trooper->position().z, 8.25f, 1e-4f);
  EXPECT_NEAR(trooper->euler_angles().y, 135, 1e-3f);
  EXPECT_EQ(V::life, 40);
  EXPECT_EQ(V::squad, (std::array<int, 3>{4, 6, 2}));
  EXPECT_EQ(V::squadstatus, (std::array<int, 3>{0, 1, 1}));
  rig.run(0.3);
  EXPECT_EQ(V::status, "Playing");
  EXPECT_EQ((std::array<int, 7>{V::health, V::speed, V::shield, V::laser, V::rocket, V::grenade,
                                V::ghost}),
            (std::array<int, 7>{2, 3, 4, 17, 5, 6, 7}));
  EXPECT_EQ(V::weapontype, "normal");
  EXPECT_EQ(V::trooperstatus, 1);
  EXPECT_EQ((std::array<int, 5>{V::marinecountQ1, V::marinecountQ2, V::marinecountQ3,
                                V::marinecountQ4, V::marinekilled}),
            (std::array<int, 5>{3, 4, 5, 6, 5}));
  EXPECT_EQ(rig.destroyed->text, "5");
  EXPECT_EQ(rig.remaining->text, "95");
  EXPECT_TRUE(rig.controller->is_invoking("Spawn"));
  EXPECT_EQ(rig.controller->startkillcount, 5);  // a resumed battle starts a new stint
}

TEST(SaveResumeTest, TheRemainingCounterCountsDownOnlyInAStory) {
  for (const char* kind : {"Story", "Other"}) {
    BattleRig rig;
    V::status = "Saved";
    V::gametype = kind;
    V::marinekilled = 30;
    rig.open();
    rig.run(0.5);
    ASSERT_EQ(V::status, "Playing");
    EXPECT_EQ(rig.destroyed->text, "30");
    EXPECT_EQ(rig.remaining->text, std::string(kind) == "Story" ? "70" : "100") << kind;
  }
}

TEST(SaveResumeTest, LeavingClearsTheZoneOfDrovaksAtOnceAndOfPickupsAndTrooperLater) {
  BattleRig rig;
  rig.open();
  rig.run(0.5);
  V::marinekilled = 2;
  Prefab tagged{"Tagged", [](Object& root) { root.tag = root.name; }, {}, {}};
  std::vector<ObjectRef> enemies, pickups;
  for (int i = 0; i < 3; ++i) {
    tagged.name = "Enemy";
    enemies.emplace_back(&rig.world.instantiate(tagged));
    tagged.name = "PowerUp";
    pickups.emplace_back(&rig.world.instantiate(tagged));
  }
  ObjectRef trooper(rig.player());
  leave_paused(rig);
  rig.frame();
  for (const ObjectRef& e : enemies) EXPECT_FALSE(e);
  for (const ObjectRef& p : pickups) EXPECT_TRUE(p);
  EXPECT_TRUE(trooper);
  rig.run(1.8);
  for (const ObjectRef& p : pickups) EXPECT_FALSE(p);
  EXPECT_FALSE(trooper);
}

}  // namespace
}  // namespace vx
