// A trooper never hurts itself: the real trooper, boosted so that it walks
// faster than its shots fly, runs into its own bullets, laser shots and
// rockets in both views and stays unhurt.
#include <gtest/gtest.h>

#include <string>

#include "content/pooler.hpp"
#include "content/troopers.hpp"
#include "platform/audio.hpp"
#include "platform/input.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "trooper/player_controller.hpp"

namespace vx {
namespace {

using V = TheVariables;

constexpr double kFrame = 1.0 / 60.0;
constexpr float kShotSpeed = 5;
constexpr float kSpeedBoost = 1.75f;

TEST(OwnShotsTest, ABoostedTrooperRunsThroughItsOwnShotsUnhurt) {
  struct Case {
    int view;  // 1 far, 2 close
    const char* weapon;
  };
  const Case cases[] = {{1, "normal"}, {1, "laser"}, {1, "rocket"},
                        {2, "normal"}, {2, "laser"}, {2, "rocket"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.view == 1 ? "far" : "close") + " view, " + c.weapon);
    reset_the_variables();
    V::status = battle_status::kPlaying;
    V::livecamera = c.view;
    V::weapontype = c.weapon;
    V::weaponchange = 1;
    V::rocket = 20;
    World world{3};
    build_pooler(world.create("Battle"));
    // Venom, facing -z with open ground ahead.
    const Vec3 start{20, 0.1f, 38};
    Object& trooper = world.instantiate(trooper_template(1), start, Quat::yaw(180));
    world.step(kFrame);
    auto& control = *trooper.get<PlayerController>();
    control.speed *= kSpeedBoost;  // as the speed power-up does

    world.input().set_key(Key::W, true);
    world.input().set_fire_source(true);
    for (int i = 0; i < 120; ++i) world.step(kFrame);

    // Two seconds forward at well over the shots' speed, firing all along.
    const float walked = (trooper.position() - start).length();
    EXPECT_GT(walked, 2 * kShotSpeed * 1.4f);
    EXPECT_GE(trooper.get<AudioSource>()->play_count(), 6u);  // one per shot
    EXPECT_EQ(V::life, 100);
    EXPECT_FALSE(control.isDead);
    EXPECT_EQ(V::status, battle_status::kPlaying);
  }
  reset_the_variables();
}

}  // namespace
}  // namespace vx
