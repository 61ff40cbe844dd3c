// The designers' content for the Drovaks: the templates of each quadrant,
// the battle ground they enter, and the projectiles and explosions.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/game_controller.hpp"
#include "content/battle_ground.hpp"
#include "content/projectiles.hpp"
#include "enemies/destroy_by_contact2.hpp"
#include "enemies/destroy_by_contact3.hpp"
#include "enemies/destroy_by_time2.hpp"
#include "enemies/rocketmanager.hpp"
#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "platform/render.hpp"
#include "tests/enemies/battle_fixture.hpp"

namespace vx::testing {
namespace {

class DrovakContentTest : public BattleFixture {
 protected:
  GameController& ground() {
    Object& root = world.create("Screen");
    auto& c = root.add<GameController>();
    c.enabled = false;
    build_battle_ground(root, c);
    return c;
  }
};

std::set<std::string> part_names(const Object& o) {
  std::set<std::string> names;
  for (Object* child : o.children())
    if (child->get<MeshRenderer>() != nullptr) names.insert(child->name);
  return names;
}

TEST_F(DrovakContentTest, EachQuadrantListsItsTypesInOrder) {
  GameController& c = ground();
  const std::vector<Prefab>* lists[4] = {&c.enemies1, &c.enemies2, &c.enemies3, &c.enemies4};
  for (int q = 1; q <= 4; ++q) {
    const auto& list = *lists[q - 1];
    ASSERT_GE(list.size(), 2u) << q;
    std::set<std::set<std::string>> looks;
    for (std::size_t k = 0; k < list.size(); ++k) {
      SCOPED_TRACE(list[k].name);
      Object& o = world.instantiate(list[k], {10, 0, 10}, Quat{});
      const auto* mind = o.get<EnemyController>();
      ASSERT_NE(mind, nullptr);
      EXPECT_EQ(o.tag, "Enemy");
      EXPECT_EQ(mind->zone, q);
      EXPECT_EQ(mind->id, static_cast<int>(k) + 1);
      // The rectangle holds its whole quadrant.
      const float x0 = (q == 2 || q == 4) ? 20.0f : 0.0f;
      const float z0 = (q >= 3) ? 20.0f : 0.0f;
      EXPECT_LE(mind->minX, x0);
      EXPECT_GE(mind->maxX, x0 + 20);
      EXPECT_LE(mind->minZ, z0);
      EXPECT_GE(mind->maxZ, z0 + 20);
      EXPECT_GT(mind->speed, 0);
      EXPECT_GT(mind->firerate, 1.0f);  // a volley lasts 1 s
      ASSERT_TRUE(mind->gunPosition);
      EXPECT_EQ(mind->gunPosition->parent(), &o);
      EXPECT_NE(o.get<NavAgent>(), nullptr);
      EXPECT_NE(o.get<Animator>(), nullptr);
      EXPECT_NE(o.get<AudioSource>(), nullptr);
      EXPECT_GT(o.get<EnemyHealth>()->startingHealth, 0);
      EXPECT_FALSE(o.get<EnemyHealth>()->deathClip.empty());
      const Collider* capsule = o.get<Collider>();
      ASSERT_NE(capsule, nullptr);
      EXPECT_EQ(capsule->shape, Collider::Shape::capsule);
      EXPECT_FALSE(capsule->is_trigger);
      // Moved by its agent alone: shots and the trooper never shove it.
      ASSERT_NE(o.get<Body>(), nullptr);
      EXPECT_TRUE(o.get<Body>()->kinematic);
      // The muzzle stands clear of the Drovak's own body.
      EXPECT_GT(capsule->signed_distance(mind->gunPosition->position()), 0.15f);
      looks.insert(part_names(o));
      world.destroy(o);
    }
    EXPECT_EQ(looks.size(), list.size()) << "types of quadrant " << q << " look alike";
  }
}

TEST_F(DrovakContentTest, SpawnPointsLieInTheirQuadrantOnOpenGround) {
  GameController& c = ground();
  step();
  const std::vector<ObjectRef>* lists[4] = {&c.spawnPoints1, &c.spawnPoints2, &c.spawnPoints3,
                                            &c.spawnPoints4};
  std::vector<const Collider*> scenery;
  for (Object* o : world.objects())
    if (o->tag == "Scenery") scenery.push_back(o->get<Collider>());
  ASSERT_FALSE(scenery.empty());
  for (int q = 1; q <= 4; ++q) {
    ASSERT_FALSE(lists[q - 1]->empty());
    for (const ObjectRef& p : *lists[q - 1]) {
      SCOPED_TRACE(p->name);
      const Vec3 at = p->position();
      EXPECT_EQ(quadrant_of(at.x, at.z), q);
      EXPECT_TRUE(world.navigation().walkable(at));
      for (const Collider* s : scenery)
        EXPECT_GT(s->signed_distance(at + Vec3{0, 0.9f, 0}), 0.8f) << s->object().name;
    }
  }
  // The trooper's first place is open too.
  EXPECT_TRUE(world.navigation().walkable({15, 0, 24}));
  for (const Collider* s : scenery) EXPECT_GT(s->signed_distance({15, 0.9f, 24}), 1.5f);
}

TEST_F(DrovakContentTest, SceneryIsStaticSolidAndTallPiecesFade) {
  ground();
  int walls = 0;
  for (Object* o : world.objects()) {
    if (o->tag != "Scenery") continue;
    SCOPED_TRACE(o->name);
    const Collider* c = o->get<Collider>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->is_trigger);
    EXPECT_EQ(c->attached_body(), nullptr);
    const MeshRenderer* mesh = o->get<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    // Taller than a Drovak's muzzle: stops shots; above a head: fadeable.
    EXPECT_GT(c->size.y, 1.2f);
    EXPECT_EQ(mesh->fadeable(), c->size.y > 2.0f);
    if (c->size.y > 2.9f) ++walls;
  }
  EXPECT_EQ(walls, 4);  // the field is closed all round
}

// Nothing but a contact ends a Drovak bullet, so every bullet fired on the
// field must meet something: level, aimed up at a jumping trooper, or
// straight up, from the middle of a quadrant and from beside the walls. One
// bullet flies at a time: two bullets that meet end each other.
TEST_F(DrovakContentTest, EveryDrovakBulletFiredOnTheFieldEndsSomewhere) {
  ground();
  const Prefab bullet = marine_bullet_template();
  const Vec3 muzzles[] = {{15, 1.1f, 24}, {1.5f, 1.1f, 38.5f}};
  const float pitches[] = {0, 6, 30, 89};
  const float yaws[] = {0, 100, 200, 315};
  for (const Vec3& at : muzzles)
    for (float pitch : pitches)
      for (float yaw : yaws) {
        Object& shot = world.instantiate(bullet, at, Quat::euler(-pitch, yaw, 0));
        shot.get<Body>()->velocity = shot.forward() * 5;
        // Corner to corner at 5 units a second, or up to the top, is well
        // within this.
        for (int frame = 0; frame < 60 * 20 && shot.active_self(); ++frame) step();
        EXPECT_FALSE(shot.active_self())
            << "fired from " << at.x << ", " << at.z << " at pitch " << pitch << ", yaw " << yaw
            << ": still flying at " << shot.position().x << ", " << shot.position().y << ", "
            << shot.position().z;
        world.destroy(shot);
        step();
      }
}

TEST_F(DrovakContentTest, ProjectilesCarryTheirContactBehaviours) {
  struct Case {
    Prefab prefab;
    const char* tag;
    bool trigger;
    int* impact;  // where to keep it; null: set by the firing Drovak
  };
  int bullet = 0, laser = 0, rocket = 0;
  const Case cases[] = {{squad_bullet_template(), "playershot", false, &bullet},
                        {squad_laser_template(), "playershot", true, &laser},
                        {squad_rocket_template(), "playershot", false, &rocket},
                        {marine_bullet_template(), "bullet", false, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab.name);
    Object& o = world.instantiate(c.prefab);
    EXPECT_EQ(o.tag, c.tag);
    ASSERT_NE(o.get<Body>(), nullptr);
    EXPECT_FALSE(o.get<Body>()->kinematic);
    // Light, so that a shot hardly shoves the trooper it hits.
    EXPECT_GT(o.get<Body>()->mass, 0);
    EXPECT_LE(o.get<Body>()->mass, 0.1f);
    ASSERT_NE(o.get<Collider>(), nullptr);
    EXPECT_EQ(o.get<Collider>()->is_trigger, c.trigger);
    int impact = 0;
    if (auto* b2 = o.get<DestroyByContact2>()) impact = b2->impact;
    if (auto* b3 = o.get<DestroyByContact3>()) {
      impact = b3->impact;
      ASSERT_TRUE(b3->bullet && b3->explosion);
      EXPECT_TRUE(b3->bullet->active_self());
      EXPECT_FALSE(b3->explosion->active_self());
      EXPECT_GT(b3->explosiontime, 0);
    }
    if (auto* r = o.get<rocketmanager>()) {
      impact = r->impact;
      EXPECT_FLOAT_EQ(o.get<Collider>()->radius, 0.3f);
      EXPECT_GT(r->explosionrange, 0);
    }
    if (c.impact != nullptr) *c.impact = impact;
    EXPECT_GT(impact, 0);
  }
  // The heavier the weapon, the fewer hits a Drovak takes: a grunt needs four
  // or five bullets, two or three laser shots, one or two rockets; nothing
  // takes more than ten bullets.
  auto hits = [](int health, int impact) { return (health + impact - 1) / impact; };
  for (int q = 1; q <= 4; ++q) {
    for (const DrovakDesign& d : drovak_designs(q)) {
      SCOPED_TRACE(std::string(d.name) + " of quadrant " + std::to_string(q));
      EXPECT_GT(hits(d.health, bullet), hits(d.health, laser));
      EXPECT_GE(hits(d.health, laser), hits(d.health, rocket));
      EXPECT_LE(hits(d.health, bullet), 10);
      if (d.id == 1) {
        EXPECT_GE(hits(d.health, bullet), 4);
        EXPECT_LE(hits(d.health, bullet), 5);
        EXPECT_GE(hits(d.health, laser), 2);
        EXPECT_LE(hits(d.health, laser), 3);
        EXPECT_LE(hits(d.health, rocket), 2);
      }
    }
  }
  for (const Prefab& p : {marine_explosion_template(), marine_explosion_template2()}) {
    Object& o = world.instantiate(p);
    ASSERT_NE(o.get<DestroyByTime2>(), nullptr) << p.name;
    EXPECT_GT(o.get<DestroyByTime2>()->lifetime, 0);
    EXPECT_EQ(o.get<Collider>(), nullptr) << "explosions of Drovaks hurt nobody";
  }
}

}  // namespace
}  // namespace vx::testing
