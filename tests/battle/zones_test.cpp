// Zones: transport pairs carrying the trooper through real trigger events,
// the start zone closing after a battle starts or a trooper enters, and the
// zones laid out on the real battle ground.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/zone_controller.hpp"
#include "content/application.hpp"
#include "platform/memory_store.hpp"
#include "platform/physics.hpp"
#include "real_battle.hpp"
#include "state/battle_status.hpp"
#include "tests/battle/battle_rig.hpp"

namespace vx {
namespace {

using test::BattleRig;
using test::kBattleFrame;
using V = TheVariables;

// A spot far from each zone that ZoneWorld's tests lay out; the nearest is ZoneA, about 14 units
// off with a radius of 0.9.
constexpr Vec3 kAway{15, 0.1f, 15};

// Compares on the ground plane only; height is left out and checked apart where it matters.
bool same_spot(Vec3 a, Vec3 b) {
  return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

// Two paired transport zones and a body that can walk into them, stepped
// with the real physics.
struct ZoneWorld {
  World world{4};
  // Owned by the world. `walker` must not be used after a test has destroyed it.
  Object* a = nullptr;
  Object* b = nullptr;
  Object* walker = nullptr;

  // The battle record is static and carries over between tests, so it is reset first; Playing is
  // then set because zones carry in no other status. The tag is a parameter so that a test can
  // send in something other than the trooper.
  explicit ZoneWorld(const char* tag = "Player") {
    reset_the_variables();
    V::status = battle_status::kPlaying;
    a = &zone("ZoneA", {5, 0.1f, 5});
    b = &zone("ZoneB", {30, 0.1f, 30});
    pair(*a, *b);
    pair(*b, *a);
    walker = &world.create("Walker");
    walker->tag = tag;
    walker->set_position(kAway);
    // An uneven heading, so that a carry which reset or copied the rotation would be noticed.
    walker->set_rotation(Quat::yaw(37));
    walker->add<Body>();
    auto& capsule = walker->add<Collider>();
    capsule.shape = Collider::Shape::capsule;
    capsule.radius = 0.35f;
    capsule.height = 1.9f;
    // Half the height of 1.9, which puts the foot of the capsule at the walker's position.
    capsule.center = {0, 0.95f, 0};
    // One frame with the walker outside, so that a later move into a zone counts as an entry.
    frame();
  }

  Object& zone(const char* name, Vec3 at, Collider::Shape shape = Collider::Shape::capsule) {
    Object& o = world.create(name);
    o.set_position(at);
    auto& volume = o.add<Collider>();
    volume.shape = shape;
    // The radius is for the capsule shape and the size for the box, so either can be chosen by the
    // caller.
    volume.radius = 0.9f;
    volume.size = {2, 2, 2};
    volume.center = {0, 1, 0};
    volume.is_trigger = true;
    o.add<AudioSource>();
    o.add<ZoneController>().zonetype = 1;
    return o;
  }
  // Links one way only. A working pair takes two calls; a single call gives a zone whose
  // destination does not lead back.
  static void pair(Object& from, Object& to) {
    from.get<ZoneController>()->TransportZone = ObjectRef(to);
  }

  void frame(int count = 1) {
    for (int i = 0; i < count; ++i) world.step(kBattleFrame);
  }
  // Adding 0.5 rounds to the nearest frame: 0.7 s gives 42 frames even if the product lands a hair
  // below 42.
  void run(double seconds) { frame(static_cast<int>(seconds * 60 + 0.5)); }
  // Steps into `zone` and returns once its entry has been handled.
  void walk_into(Object& zone) {
    walker->set_position(zone.position());
    frame(2);  // the next fixed step sees the overlap
  }
  // A zone sounds once for each entry it accepts, so this count tells an ignored entry from a
  // handled one.
  static std::uint32_t sounds(Object& zone) { return zone.get<AudioSource>()->play_count(); }
  static bool volume_on(Object& zone) { return zone.get<Collider>()->enabled; }
  bool at(Object& zone) const { return same_spot(walker->position(), zone.position()); }
};

TEST(TransportZoneTest, CarriesTheTrooperToItsPairAfterPointSevenSeconds) {
  ZoneWorld z;
  z.walk_into(*z.a);
  EXPECT_EQ(ZoneWorld::sounds(*z.a), 1u);
  EXPECT_EQ(ZoneWorld::sounds(*z.b), 0u);
  // The destination is shut at the moment of entry, ahead of the carry, so the arrival cannot
  // start a trip back.
  EXPECT_FALSE(ZoneWorld::volume_on(*z.b));
  EXPECT_TRUE(ZoneWorld::volume_on(*z.a));
  EXPECT_EQ(z.a->get<ZoneController>()->transportitem.get(), z.walker);
  z.run(0.6);
  EXPECT_TRUE(z.at(*z.a));
  // Brings the time since the entry to 0.7 s.
  z.run(0.1);
  EXPECT_TRUE(z.at(*z.b));
  EXPECT_FLOAT_EQ(z.walker->position().y, 0.1f);
  EXPECT_NEAR(z.walker->euler_angles().y, 37, 1e-3f) << "the heading is kept";

  // Standing in the arrival zone does not send the trooper back.
  z.run(3);
  EXPECT_TRUE(z.at(*z.b));
  EXPECT_EQ(ZoneWorld::sounds(*z.b), 0u);
  EXPECT_FALSE(ZoneWorld::volume_on(*z.b));
  // Off the pad before it opens again; the entry that follows is then a new one.
  z.walker->set_position(kAway);
  z.run(1.3);  // five seconds after the entry
  EXPECT_TRUE(ZoneWorld::volume_on(*z.b));
  z.walk_into(*z.b);
  EXPECT_EQ(ZoneWorld::sounds(*z.b), 1u) << "the pair works both ways once reopened";
  z.run(0.75);
  EXPECT_TRUE(z.at(*z.a));
}

TEST(TransportZoneTest, CarriesOnlyAPlayingTrooper) {
  struct Case {
    const char* tag;
    const char* status;
  };
  // Each case breaks one condition and keeps the other: the right tag in a status that is not
  // Playing, or Playing with another tag.
  const Case cases[] = {
      {"Player", battle_status::kPaused},      {"Player", battle_status::kNotStarted},
      {"Player", battle_status::kStarting},    {"Player", battle_status::kGameOver},
      {"Player", battle_status::kGameOverWon}, {"Player", battle_status::kPlayerDead},
      {"Player", battle_status::kLoading2},    {"Enemy", battle_status::kPlaying},
      {"playershot", battle_status::kPlaying}, {"DeadPlayer", battle_status::kPlaying},
      {"Untagged", battle_status::kPlaying},
  };
  for (const Case& c : cases) {
    ZoneWorld z(c.tag);
    V::status = c.status;
    z.walk_into(*z.a);
    // Longer than the 0.7 s a carry takes, so a trip that had begun would be over.
    z.run(1);
    EXPECT_TRUE(z.at(*z.a)) << c.tag << " " << c.status;
    EXPECT_EQ(ZoneWorld::sounds(*z.a), 0u) << c.tag << " " << c.status;
    EXPECT_TRUE(ZoneWorld::volume_on(*z.b)) << c.tag << " " << c.status;
  }
}

TEST(TransportZoneTest, ATrooperWhoLeavesBeforeTheCarryIsStillCarried) {
  ZoneWorld z;
  z.walk_into(*z.a);
  z.run(0.3);
  // The entry alone decides. The trooper is away at 0.3 s and is still fetched at 0.7 s from
  // wherever it stands.
  z.walker->set_position(kAway);
  z.run(0.4);
  EXPECT_TRUE(z.at(*z.b));
}

TEST(TransportZoneTest, WithinFiveSecondsOnlyTheDepartureZoneCarries) {
  ZoneWorld z;
  z.walk_into(*z.a);
  z.run(0.75);
  ASSERT_TRUE(z.at(*z.b));
  z.walker->set_position(kAway);
  z.frame(2);
  // The arrival zone is still shut, so walking in gives no entry at all. The departure zone was
  // never shut, which is why the second trip below starts at once.
  z.walk_into(*z.b);
  z.run(1);
  EXPECT_TRUE(z.at(*z.b));
  EXPECT_EQ(ZoneWorld::sounds(*z.b), 0u);

  z.walker->set_position(kAway);
  z.frame(2);
  z.walk_into(*z.a);
  EXPECT_EQ(ZoneWorld::sounds(*z.a), 2u);
  z.run(0.75);
  EXPECT_TRUE(z.at(*z.b));
}

TEST(TransportZoneTest, ATrooperStandingOnTheArrivalPadIsNotCarriedBack) {
  ZoneWorld z;
  z.walk_into(*z.a);
  z.run(0.75);
  ASSERT_TRUE(z.at(*z.b));
  z.run(15);  // the pad's volume is back on around the trooper from 5 s
  EXPECT_TRUE(ZoneWorld::volume_on(*z.b));
  EXPECT_TRUE(z.at(*z.b));
  EXPECT_EQ(ZoneWorld::sounds(*z.b), 0u);
  EXPECT_EQ(ZoneWorld::sounds(*z.a), 1u);

  // A small step within the pad is no leaving.
  z.walker->set_position(z.b->position() + Vec3{0.5f, 0, 0});
  // Half a unit is within the radius of 0.9, so the overlap never ends and no new entry arises.
  z.run(1);
  EXPECT_EQ(ZoneWorld::sounds(*z.b), 0u);

  // Out and in again: carried.
  z.walker->set_position(kAway);
  // Time for the physics to see the trooper outside; without it the way out and in again would
  // look like one long stay.
  z.frame(2);
  z.walk_into(*z.b);
  EXPECT_EQ(ZoneWorld::sounds(*z.b), 1u);
  z.run(0.75);
  EXPECT_TRUE(z.at(*z.a));
  z.run(15);
  EXPECT_TRUE(z.at(*z.a)) << "and not carried back from there either";
  EXPECT_EQ(ZoneWorld::sounds(*z.a), 1u);
}

TEST(TransportZoneTest, ATrooperRemovedBeforeTheCarryIsForgotten) {
  ZoneWorld z;
  z.walk_into(*z.a);
  z.world.destroy(*z.walker);
  // Past both the carry at 0.7 s and the reopening at 5 s. The first must cope with a trooper that
  // is gone, and the second must still happen, or the pair would stay shut.
  z.run(6);
  EXPECT_FALSE(z.a->get<ZoneController>()->transportitem);
  EXPECT_TRUE(ZoneWorld::volume_on(*z.b));
}

TEST(TransportZoneTest, AZoneWithNoCapsuleToCarryToIgnoresTheTrooper) {
  ZoneWorld z;
  Object& lonely = z.zone("Lonely", {10, 0.1f, 30});
  // A destination with a box volume does not count, so a zone leading to it behaves like one that
  // leads nowhere.
  Object& boxed = z.zone("Boxed", {30, 0.1f, 10}, Collider::Shape::box);
  Object& toward_box = z.zone("TowardBox", {20, 0.1f, 35});
  ZoneWorld::pair(toward_box, boxed);
  z.frame();
  for (Object* zone : {&lonely, &toward_box}) {
    z.walk_into(*zone);
    z.run(1);
    EXPECT_TRUE(z.at(*zone)) << zone->name;
    EXPECT_EQ(ZoneWorld::sounds(*zone), 0u) << zone->name;
    z.walker->set_position(kAway);
    z.frame(2);
  }
  // An ignored entry must not shut the destination either.
  EXPECT_TRUE(boxed.get<Collider>()->enabled);
}

// The battle rig's start zone with its behaviour and closing sound.
struct StartZoneRig : BattleRig {
  // Null until open_zone() has run. The pointer is kept because a closed zone is only inactive:
  // its state and sound can still be read, though a search by name no longer finds it.
  Object* zone = nullptr;
  AudioSource* sound = nullptr;
  double opened_at = 0;

  // Set the guide flag and other record values before this call, since the battle reads them while
  // opening. The time is taken after the first frame, in which a battle without a guide starts,
  // and the five seconds are measured from there.
  void open_zone() {
    open();
    zone = controller->startzone.get();
    sound = &zone->add<AudioSource>();
    zone->add<ZoneController>().zonetype = 0;
    frame();
    opened_at = world.time().time;
  }
  // Runs until `seconds` of game time have passed since `from`.
  void run_until(double from, double seconds) {
    while (world.time().time < from + seconds - 1e-9) frame();
  }
};

TEST(StartZoneTest, WithoutTheGuideItIsAskedTwiceAndClosesAtFiveSeconds) {
  StartZoneRig rig;
  V::guide = 0;
  rig.open_zone();
  ASSERT_EQ(V::status, battle_status::kPlaying);
  rig.run_until(rig.opened_at, 4.45);
  EXPECT_TRUE(rig.zone->active_self());
  EXPECT_EQ(rig.sound->play_count(), 0u);
  // The sound comes at 4.5 s, half a second ahead of the closing, once for each request. Two
  // requests still mean a single closing at 5 s.
  rig.run_until(rig.opened_at, 4.55);
  EXPECT_EQ(rig.sound->play_count(), 2u) << "the zone's own close and the battle start's";
  rig.run_until(rig.opened_at, 4.95);
  EXPECT_TRUE(rig.zone->active_self());
  rig.run_until(rig.opened_at, 5.05);
  EXPECT_FALSE(rig.zone->active_self());
  rig.run(5);
  EXPECT_EQ(rig.sound->play_count(), 2u);
}

TEST(StartZoneTest, WithTheGuideItWaitsForTheBattleToStart) {
  StartZoneRig rig;
  V::guide = 1;
  rig.open_zone();
  ASSERT_EQ(V::status, battle_status::kNotStarted);
  // With the guide up the zone's own close does not take place, however long the player reads;
  // only the start of the battle asks, hence one sound below instead of two.
  rig.run(20);
  EXPECT_TRUE(rig.zone->active_self());
  EXPECT_EQ(rig.sound->play_count(), 0u);
  rig.play_control->StatusPlaying();
  rig.frame();
  ASSERT_EQ(V::status, battle_status::kPlaying);
  const double started = rig.world.time().time;
  rig.run_until(started, 4.95);
  EXPECT_TRUE(rig.zone->active_self());
  EXPECT_EQ(rig.sound->play_count(), 1u);
  rig.run_until(started, 5.05);
  EXPECT_FALSE(rig.zone->active_self());
}

TEST(StartZoneTest, ItOpensForEachTrooperPlacedAndClosesFiveSecondsLater) {
  struct Case {
    const char* name;
    void (*bring_next)(StartZoneRig&);
    // Sounds expected from the requests this way of bringing a trooper makes; the zone still
    // closes once.
    std::uint32_t closes;
  };
  const Case cases[] = {
      // A fallen trooper's successor: the placing closes it.
      {"replacement",
       [](StartZoneRig& r) {
         // The hit sets PlayerDead at once, so the loop below does not end before it has begun; it
         // runs until the replacement is placed.
         r.player()->get<PlayerController>()->TakeDamage(500);
         while (V::status != battle_status::kPlaying) r.frame();
       },
       1},
      // A replayed battle: the placing, the replay and the new start each ask.
      {"replay",
       [](StartZoneRig& r) {
         V::status = battle_status::kGameOver;
         // Turns GameOver into Reload, from which the frames lead through Starting to Playing.
         r.play_control->StatusPlaying();
         while (V::status != battle_status::kPlaying) r.frame();
       },
       3},
  };
  for (const Case& c : cases) {
    StartZoneRig rig;
    V::guide = 0;
    rig.open_zone();
    // Lets the first closing finish, so that an open zone afterwards is the work of the new
    // trooper.
    rig.run(6);
    ASSERT_FALSE(rig.zone->active_self());
    const std::uint32_t before = rig.sound->play_count();
    c.bring_next(rig);
    EXPECT_TRUE(rig.zone->active_self()) << c.name;
    const double placed = rig.world.time().time;
    rig.run_until(placed, 4.95);
    EXPECT_TRUE(rig.zone->active_self()) << c.name;
    EXPECT_EQ(rig.sound->play_count(), before + c.closes) << c.name;
    rig.run_until(placed, 5.05);
    EXPECT_FALSE(rig.zone->active_self()) << c.name;
  }
}

// The zones of the real battle screen.
class BattleGroundZonesTest : public test::RealBattle {
 protected:
  BattleGroundZonesTest() : RealBattle(8) {}
  // Collects the zones that carry, which are those with a type other than 0; the start zone has
  // type 0 and is left out.
  std::vector<ZoneController*> transport_zones() {
    std::vector<ZoneController*> found;
    for (Object* o : world.objects())
      if (auto* z = o->get<ZoneController>(); z != nullptr && z->zonetype != 0) found.push_back(z);
    return found;
  }
};

TEST_F(BattleGroundZonesTest, TransportZonesArePairedOnOpenGround) {
  std::vector<ZoneController*> zones = transport_zones();
  ASSERT_GE(zones.size(), 2u);
  EXPECT_EQ(zones.size() % 2, 0u);
  std::vector<const Collider*> solids;
  world.physics().static_solids(solids);
  GameController* controller = world.find("GameController")->get<GameController>();
  // The entry points of all four lists together. A reference may be empty, so each is tested
  // before its distance is taken.
  std::vector<ObjectRef> entries;
  for (const auto* list : {&controller->spawnPoints1, &controller->spawnPoints2,
                           &controller->spawnPoints3, &controller->spawnPoints4})
    entries.insert(entries.end(), list->begin(), list->end());
  for (ZoneController* z : zones) {
    const std::string& name = z->object().name;
    Object* pair = z->TransportZone.get();
    ASSERT_NE(pair, nullptr) << name;
    // The link has to lead back, or a trooper could be carried to a pad with no way home.
    EXPECT_EQ(pair->get<ZoneController>()->TransportZone.get(), &z->object()) << name;
    EXPECT_EQ(pair->get<ZoneController>()->zonetype, z->zonetype) << name;
    ASSERT_NE(pair->get<Collider>(), nullptr) << name;
    // Only a capsule counts as a destination; with another shape the zone would silently ignore
    // the trooper.
    EXPECT_EQ(pair->get<Collider>()->shape, Collider::Shape::capsule) << name;
    EXPECT_TRUE(pair->get<Collider>()->is_trigger) << name;
    EXPECT_NE(pair->get<AudioSource>(), nullptr) << name;
    // Clearance to solids is measured one unit above this point, about the middle of a standing
    // trooper, and entry points must be more than 3 units away.
    const Vec3 at = z->object().position();
    EXPECT_GT(at.x, 1);
    EXPECT_LT(at.x, 39);
    EXPECT_GT(at.z, 1);
    EXPECT_LT(at.z, 39);
    // Room for a trooper to stand, and away from where Drovaks enter.
    for (const Collider* solid : solids)
      EXPECT_GT(solid->signed_distance(at + Vec3{0, 1, 0}), 1.5f)
          << name << " is too close to " << solid->object().name;
    for (const ObjectRef& entry : entries)
      if (entry) {
        EXPECT_GT((entry->position() - at).length(), 3) << name;
      }
  }
}

TEST_F(BattleGroundZonesTest, TheTrooperWalksIntoAZoneAndComesOutAtItsPair) {
  Object* trooper = world.find_with_tag("Player");
  ASSERT_NE(trooper, nullptr);
  Object* from = world.find("TransportZone1A");
  Object* to = world.find("TransportZone1B");
  ASSERT_NE(from, nullptr);
  ASSERT_NE(to, nullptr);
  trooper->set_position(from->position());
  // A little over the 0.7 s of a carry.
  run(0.8);
  EXPECT_TRUE(same_spot(trooper->position(), to->position()));
  EXPECT_EQ(from->get<AudioSource>()->play_count(), 1u);
}

TEST_F(BattleGroundZonesTest, ATrooperStandingAtThePairStaysThere) {
  Object* trooper = world.find_with_tag("Player");
  Object* from = world.find("TransportZone1A");
  Object* to = world.find("TransportZone1B");
  ASSERT_NE(trooper, nullptr);
  ASSERT_NE(from, nullptr);
  ASSERT_NE(to, nullptr);
  trooper->set_position(from->position());
  // Well past the 5 s at which the arrival pad opens again around the trooper. The sound counts
  // below tell a quiet stay from a round trip that happens to end here.
  run(12);
  // Still on the pad (the battle may nudge it by a hair).
  EXPECT_LT((trooper->position() - to->position()).length(), 0.05f);
  EXPECT_EQ(from->get<AudioSource>()->play_count(), 1u);
  EXPECT_EQ(to->get<AudioSource>()->play_count(), 0u);
}

TEST_F(BattleGroundZonesTest, TheStartZoneIsAMarkerThatCloses) {
  Object* start = world.find("StartZone");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(world.find("GameController")->get<GameController>()->startzone.get(), start);
  // With no volume it cannot be entered, so only time and the battle's events close it.
  EXPECT_EQ(start->get<Collider>(), nullptr);
  EXPECT_EQ(start->get<ZoneController>()->zonetype, 0);
  run(5);
  EXPECT_EQ(world.find("StartZone"), nullptr);
  // The pointer is still good after the search by name has failed. Two sounds: the zone's own
  // request and that of the battle's start.
  EXPECT_EQ(start->get<AudioSource>()->play_count(), 2u);
}

}  // namespace
}  // namespace vx
