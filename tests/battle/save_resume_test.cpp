// Leaving a battle and coming back to it: what the battle save writes to the
// record and the store (as one batch, in a fixed key order), the rule that a
// battle without a destroyed Drovak is not resumable, and a resume after a
// restart of the application.
#include <gtest/gtest.h>

#include "content/application.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/enemy_health.hpp"
#include "platform/log.hpp"
#include "platform/memory_store.hpp"
#include "scenes/scene_controller.hpp"
#include "state/battle_status.hpp"
#include "state/game_setup.hpp"
#include "state/list_codec.hpp"
#include "state/trooper_status.hpp"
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
  ASSERT_EQ(V::status, battle_status::kPlaying);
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
  ASSERT_EQ(V::status, battle_status::kPaused);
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
  EXPECT_EQ(V::status, battle_status::kSaved);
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
      ASSERT_EQ(V::status, battle_status::kGameOver);
      store.events.clear();  // the best kill count was written at the win
      rig.leave_control->GoingToTroopers();
      rig.frame();
    } else {
      leave_paused(rig);
    }
    EXPECT_EQ(V::status, battle_status::kNotStarted);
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
  ASSERT_EQ(V::status, battle_status::kSaved);
  EXPECT_EQ(V::marinecount, 0);  // never stored
  rig.open();
  rig.frame();
  EXPECT_EQ(V::status, battle_status::kLoading2);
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
  EXPECT_EQ(V::status, battle_status::kPlaying);
  EXPECT_EQ((std::array<int, 7>{V::health, V::speed, V::shield, V::laser, V::rocket, V::grenade,
                                V::ghost}),
            (std::array<int, 7>{2, 3, 4, 17, 5, 6, 7}));
  EXPECT_EQ(V::weapontype, "normal");
  EXPECT_EQ(V::trooperstatus, trooper_status::kReady);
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
    V::status = battle_status::kSaved;
    V::gametype = kind;
    V::marinekilled = 30;
    rig.open();
    rig.run(0.5);
    ASSERT_EQ(V::status, battle_status::kPlaying);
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

// A still Drovak of quadrant `q` and type number `t`, named after both so a
// restored copy shows which template it came from.
Prefab still_drovak(int q, int t) {
  return Prefab{"Q" + std::to_string(q) + "T" + std::to_string(t),
                [q, t](Object& root) {
                  root.tag = "Enemy";
                  root.add<EnemyHealth>();
                  auto& mind = root.add<EnemyController>();
                  mind.zone = q;
                  mind.id = t;
                  mind.enabled = false;  // stands where it is put
                },
                {},
                {}};
}

// Three types in each quadrant's list.
void give_templates(GameController& c) {
  std::vector<Prefab>* lists[4] = {&c.enemies1, &c.enemies2, &c.enemies3, &c.enemies4};
  for (int q = 1; q <= 4; ++q)
    for (int t = 1; t <= 3; ++t) lists[q - 1]->push_back(still_drovak(q, t));
}

struct Placed {
  Placed(int q, int t, float at_x, float at_z, bool living = true)
      : quadrant(q), type(t), x(at_x), z(at_z), alive(living) {}
  int quadrant;
  int type;
  float x, z;
  bool alive;
};

void place(BattleRig& rig, const std::vector<Placed>& drovaks) {
  for (const Placed& d : drovaks) {
    Object& o =
        rig.world.instantiate(still_drovak(d.quadrant, d.type), {d.x, 1, d.z}, Quat::identity());
    if (!d.alive) o.get<EnemyHealth>()->currentHealth = 0;
  }
}

TEST(SaveResumeTest, TheSaveCapturesUpToTenLivingDrovaksOwnQuadrantFirst) {
  struct Case {
    const char* name;
    Vec3 trooper;
    std::vector<Placed> drovaks;
    const char *types, *quadrants, *xs, *zs;
  };
  const Case cases[] = {
      {"three in the trooper's quadrant",
       {15, 0.1f, 24},
       {{3, 1, 2.5f, 21}, {3, 2, 4, 30.25f}, {3, 1, 19.75f, 39}},
       "1,2,1",
       "3,3,3",
       "2.5,4,19.75",
       "21,30.25,39"},
      // The first pass takes the living of quadrant 1 among the first ten
      // (objects 1, 2, 7); the second takes the other living ones among the
      // first ten, object 0 included; objects 10 and 11 are not looked at.
      {"twelve in the zone",
       {10, 0.1f, 10},
       {{2, 1, 21, 1},
        {1, 2, 1, 1},
        {1, 3, 2, 2},
        {3, 1, 3, 23},
        {2, 2, 24, 4},
        {1, 1, 5, 5, false},
        {4, 1, 26, 26},
        {1, 1, 7, 7},
        {2, 3, 28, 8},
        {3, 2, 9, 29},
        {1, 1, 10, 10},
        {2, 1, 31, 11}},
       "2,3,1,1,1,2,1,3,2",
       "1,1,1,2,3,2,4,2,3",
       "1,2,7,21,3,24,26,28,9",
       "1,2,7,1,23,4,26,8,29"},
      {"the trooper outside every quadrant",
       {45, 0.1f, 10},
       {{4, 3, 30, 30}, {1, 2, 5, 5}},
       "3,2",
       "4,1",
       "30,5",
       "30,5"},
      {"no living Drovak",
       {15, 0.1f, 24},
       {{3, 1, 2, 22, false}, {1, 1, 2, 2, false}},
       "",
       "",
       "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingStore store;
    BattleRig rig;
    rig.world.set_store(&store);
    rig.open();
    rig.run(0.5);
    rig.player()->set_position(c.trooper);
    V::marinekilled = 4;
    place(rig, c.drovaks);
    leave_paused(rig);
    EXPECT_EQ(store.get_string("VX_drovakstype"), c.types);
    EXPECT_EQ(store.get_string("VX_drovaksnum"), c.quadrants);
    EXPECT_EQ(store.get_string("VX_drovaksX"), c.xs);
    EXPECT_EQ(store.get_string("VX_drovaksZ"), c.zs);
    // The record holds the same entries, ended by a type number of 0.
    EXPECT_EQ(join_ints(V::drovakstype).rfind(c.types, 0), 0u) << join_ints(V::drovakstype);
    EXPECT_EQ(join_ints(V::drovaksnum).rfind(c.quadrants, 0), 0u);
    const std::size_t count = std::string(c.types).empty() ? 0 : split_list(c.types).size();
    for (std::size_t k = count; k < V::drovakstype.size(); ++k) {
      EXPECT_EQ(V::drovakstype[k], 0);
      EXPECT_EQ(V::drovaksX[k], 0);
    }
    // Every Drovak is gone at once.
    rig.frame();
    EXPECT_TRUE(rig.world.find_all_with_tag("Enemy").empty());
  }
}

TEST(SaveResumeTest, DrovaksAreCapturedAlsoWhenTheBattleIsNotResumable) {
  RecordingStore store;
  BattleRig rig;
  rig.world.set_store(&store);
  rig.open();
  rig.run(0.5);
  place(rig, {{3, 2, 12, 30}});
  leave_paused(rig);
  EXPECT_EQ(store.get_string("VX_status"), "NotStarted");
  EXPECT_EQ(store.get_string("VX_drovakstype"), "2");
  EXPECT_EQ(V::drovakstype[0], 2);
  EXPECT_EQ(V::drovaksnum[0], 3);
}

TEST(SaveResumeTest, AResumeAfterARestartBringsTheDrovaksBackWhereTheyStood) {
  RecordingStore store;
  const std::vector<Placed> drovaks = {
      {2, 3, 33.5f, 12.25f}, {2, 1, 22, 2}, {1, 1, 4, 4}, {4, 2, 30, 30.5f}};
  {
    BattleRig first;
    start_up(first, store);
    play_a_while(first);  // the trooper stands in quadrant 2
    place(first, drovaks);
    leave_paused(first);
    first.run(2);
  }
  BattleRig rig;
  start_up(rig, store);
  rig.open();
  give_templates(*rig.controller);
  rig.run(0.45);
  EXPECT_TRUE(rig.world.find_all_with_tag("Enemy").empty());
  rig.run(0.05);
  ASSERT_EQ(V::status, battle_status::kPlaying);
  std::vector<Object*> back = rig.world.find_all_with_tag("Enemy");
  ASSERT_EQ(back.size(), 4u);
  // Those of the trooper's quadrant were saved first.
  const char* names[] = {"Q2T3", "Q2T1", "Q1T1", "Q4T2"};
  const Vec3 at[] = {{33.5f, 1, 12.25f}, {22, 1, 2}, {4, 1, 4}, {30, 1, 30.5f}};
  for (std::size_t k = 0; k < back.size(); ++k) {
    EXPECT_EQ(back[k]->name, names[k]) << k;
    EXPECT_EQ(back[k]->position(), at[k]) << k;
    EXPECT_EQ(back[k]->rotation(), Quat::identity()) << k;
    EXPECT_EQ(back[k]->get<EnemyHealth>()->currentHealth, 100) << k;  // full health
  }
  // The spawn counters are not touched by the restore.
  EXPECT_EQ(V::marinecountQ2, 4);
  EXPECT_EQ(V::marinecount, 0);
}

// How a Drovak stands when the battle is left.
enum class Fate { living, fallen, struck };  // struck: hit down, its fall not yet counted

struct OnField {
  int quadrant;
  float x, z;
  Fate fate = Fate::living;
};

// Opens the left battle again and checks that every Drovak of each
// quadrant's quota is on the field, destroyed or still to spawn.
void expect_every_drovak_accounted_for(BattleRig& rig, const int (&destroyed_in)[4]) {
  rig.open();
  give_templates(*rig.controller);
  rig.run(0.5);
  ASSERT_EQ(V::status, battle_status::kPlaying);
  int living[4] = {};
  for (Object* o : rig.world.find_all_with_tag("Enemy"))
    ++living[o->get<EnemyController>()->zone - 1];
  const int spawned[4] = {V::marinecountQ1, V::marinecountQ2, V::marinecountQ3, V::marinecountQ4};
  const int quota[4] = {V::marinestotalQ1, V::marinestotalQ2, V::marinestotalQ3, V::marinestotalQ4};
  int total = V::marinekilled;
  for (int q = 0; q < 4; ++q) {
    const int to_spawn = quota[q] - spawned[q];
    EXPECT_EQ(living[q] + destroyed_in[q] + to_spawn, quota[q]) << "quadrant " << q + 1;
    total += living[q] + to_spawn;
  }
  EXPECT_EQ(total, 100);
  EXPECT_EQ(V::marinekilled, destroyed_in[0] + destroyed_in[1] + destroyed_in[2] + destroyed_in[3]);
}

// Every Drovak of a quadrant's quota is on the field, destroyed or still to
// spawn, before the battle is left and after it is resumed after a restart:
// a Drovak the save cannot keep must enter again.
TEST(SaveResumeTest, AResumedBattleCanStillReachItsTotalInEveryQuadrant) {
  struct Layout {
    const char* name;
    Vec3 trooper;
    std::vector<OnField> drovaks;
  };
  std::vector<OnField> twelve;
  for (int i = 0; i < 12; ++i) {
    const int q = 1 + (i * 3) % 4;
    twelve.push_back({q, (q % 2 == 1 ? 2.0f : 22.0f) + static_cast<float>(i),
                      (q <= 2 ? 2.0f : 22.0f) + static_cast<float>(i)});
  }
  const Layout layouts[] = {
      {"own quadrant first", {15, 0.1f, 24}, {{3, 5, 25}, {3, 6, 30}, {1, 4, 4}}},
      {"mixed quadrants", {10, 0.1f, 10}, {{2, 25, 5}, {1, 5, 5}, {3, 5, 25}, {1, 8, 8}}},
      {"twelve alive", {30, 0.1f, 30}, twelve},
      {"some falling",
       {30, 0.1f, 10},
       {{2, 25, 5},
        {4, 25, 25, Fate::fallen},
        {1, 5, 5, Fate::struck},
        {2, 30, 8},
        {4, 30, 30},
        {3, 5, 30, Fate::fallen}}},
  };
  const int earlier_kills[4] = {6, 2, 0, 3};
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    MemoryStore store;
    int destroyed_in[4] = {};
    {
      BattleRig first;
      start_up(first, store);
      first.open();
      first.run(0.5);
      ASSERT_EQ(V::status, battle_status::kPlaying);
      first.player()->set_position(layout.trooper);
      int spawned[4] = {};
      for (int q = 0; q < 4; ++q) spawned[q] = destroyed_in[q] = earlier_kills[q];
      V::marinekilled = earlier_kills[0] + earlier_kills[1] + earlier_kills[2] + earlier_kills[3];
      std::vector<EnemyHealth*> struck;
      for (const OnField& d : layout.drovaks) {
        Object& o =
            first.world.instantiate(still_drovak(d.quadrant, 1), {d.x, 1, d.z}, Quat::identity());
        ++spawned[d.quadrant - 1];
        if (d.fate == Fate::fallen) {
          o.get<EnemyHealth>()->TakeDamage(200);
          ++destroyed_in[d.quadrant - 1];
        }
        if (d.fate == Fate::struck) struck.push_back(o.get<EnemyHealth>());
      }
      V::marinecountQ1 = spawned[0];
      V::marinecountQ2 = spawned[1];
      V::marinecountQ3 = spawned[2];
      V::marinecountQ4 = spawned[3];
      V::marinecount = spawned[0] + spawned[1] + spawned[2] + spawned[3];
      first.run(0.3);  // the fallen ones are counted
      for (EnemyHealth* h : struck) h->TakeDamage(200);
      leave_paused(first);  // before the struck ones fall
      first.run(2);
      ASSERT_NE(first.world.find_with_tag("Main"), nullptr);
      SCOPED_TRACE("resumed in the same run");
      expect_every_drovak_accounted_for(first, destroyed_in);
      // Every Drovak still to spawn may enter: the all-quadrant count agrees.
      EXPECT_EQ(V::marinecount,
                V::marinecountQ1 + V::marinecountQ2 + V::marinecountQ3 + V::marinecountQ4);
    }
    SCOPED_TRACE("resumed after a restart");
    BattleRig rig;
    start_up(rig, store);
    expect_every_drovak_accounted_for(rig, destroyed_in);
  }
}

TEST(SaveResumeTest, BadDrovakEntriesFromTheStoreAreSkippedWithALogLine) {
  RecordingStore store;
  {
    BattleRig first;
    start_up(first, store);  // a first run
  }
  store.set_string("VX_status", "Saved");
  store.set_string("VX_drovaksadded", "0,0,0,0,3");
  // Entry 1 names a type its list lacks, entry 2 and 3 a quadrant that does
  // not exist; the list ends at entry 5, so entry 6 never comes back.
  store.set_string("VX_drovakstype", "1,4,2,3,3,0,1,2,3,1,2,3");
  store.set_string("VX_drovaksnum", "2,2,5,-1,1,1,1");
  store.set_string("VX_drovaksX", "21,22,23,24,5");
  store.set_string("VX_drovaksZ", "1,2,3,4,6");
  std::vector<std::string> lines;
  log::Sink previous = log::set_sink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
  BattleRig rig;
  start_up(rig, store);
  rig.open();
  give_templates(*rig.controller);
  rig.run(0.5);
  log::set_sink(previous);
  ASSERT_EQ(V::status, battle_status::kPlaying);
  std::vector<Object*> back = rig.world.find_all_with_tag("Enemy");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0]->name, "Q2T1");
  EXPECT_EQ(back[0]->position(), (Vec3{21, 1, 1}));
  EXPECT_EQ(back[1]->name, "Q1T3");
  EXPECT_EQ(back[1]->position(), (Vec3{5, 1, 6}));
  int skipped = 0;
  for (const std::string& line : lines) skipped += line.find("skipped") != std::string::npos;
  EXPECT_EQ(skipped, 3);
}

TEST(SaveResumeTest, AnEnemyWithoutADrovakMindIsNotSaved) {
  RecordingStore store;
  BattleRig rig;
  rig.world.set_store(&store);
  rig.open();
  rig.run(0.5);
  V::marinekilled = 1;
  rig.world.instantiate(Prefab{"Decoy", [](Object& root) { root.tag = "Enemy"; }, {}, {}});
  place(rig, {{3, 1, 2, 22}});
  leave_paused(rig);
  EXPECT_EQ(store.get_string("VX_drovakstype"), "1");
  EXPECT_EQ(store.get_string("VX_drovaksX"), "2");
}

// The whole application twice on one store: a Drovak that entered the real
// battle screen is saved when the battle is left and, after the restart,
// comes back as a copy of its own template.
TEST(SaveResumeTest, TheRealBattleScreenBringsItsDrovakBackAfterARestart) {
  MemoryStore store;
  auto run = [](World& w, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) w.step(test::kBattleFrame);
  };
  std::string name;
  int zone = 0, id = 0;
  {
    reset_the_variables();
    World world{5};
    start_application(world, store);
    run(world, 1.1);
    V::guide = 0;
    V::squad = {0, 1, 2};
    V::squadstatus = {1, 1, 1};
    world.find("SceneController")->get<SceneController>()->GameScene();
    run(world, 5.5);  // the first spawn attempt, in the trooper's quadrant
    Object* drovak = world.find_with_tag("Enemy");
    ASSERT_NE(drovak, nullptr);
    name = drovak->name;
    zone = drovak->get<EnemyController>()->zone;
    id = drovak->get<EnemyController>()->id;
    V::marinekilled = 1;
    V::status = battle_status::kQuitingPaused;
    run(world, 2);
    ASSERT_EQ(V::currentscene, "main");
  }
  ASSERT_EQ(store.get_string("VX_status"), "Saved");
  ASSERT_EQ(store.get_string("VX_drovakstype"), std::to_string(id));
  ASSERT_EQ(store.get_string("VX_drovaksnum"), std::to_string(zone));

  reset_the_variables();
  World world{6};
  start_application(world, store);
  run(world, 1.1);
  ASSERT_EQ(V::status, battle_status::kSaved);
  world.find("SceneController")->get<SceneController>()->GameScene();
  Object* back = nullptr;
  for (int i = 0; i < 60 && back == nullptr; ++i) {
    world.step(test::kBattleFrame);
    back = world.find_with_tag("Enemy");
  }
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(V::status, battle_status::kPlaying);
  EXPECT_EQ(back->name, name);
  EXPECT_EQ(back->get<EnemyController>()->zone, zone);
  EXPECT_EQ(back->get<EnemyController>()->id, id);
  EXPECT_NEAR(back->position().x, V::drovaksX[0], 1e-4f);
  EXPECT_NEAR(back->position().z, V::drovaksZ[0], 1e-4f);
  EXPECT_NEAR(back->position().y, 1.0f, 1e-4f);
  // Made at 1.0, it lands on the walking surface like every Drovak.
  ObjectRef restored(back);
  for (int i = 0; i < 3; ++i) world.step(test::kBattleFrame);
  ASSERT_TRUE(restored);
  EXPECT_NEAR(restored->position().y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace vx
