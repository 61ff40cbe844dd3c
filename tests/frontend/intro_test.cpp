// The intro on the real content: story timing, title, music, skip, walkers.
#include <gtest/gtest.h>

#include "content/application.hpp"
#include "frontend/intro_controller.hpp"
#include "frontend/intro_marine.hpp"
#include "platform/audio.hpp"
#include "platform/memory_store.hpp"
#include "platform/physics.hpp"
#include "platform/world.hpp"
#include "scenes/scene_controller.hpp"
#include "state/the_variables.hpp"
#include "trooper/pools.hpp"

namespace vx {
namespace {

// Plays the intro of the real application frame by frame and compares texts, music, walkers and
// volleys with their schedule. SetUp starts the application, opens the intro through
// SceneController and records the time of its first frame in started. The story, music and volley
// tests measure from that moment, while the skip and walker tests run on from wherever they stand.
constexpr double kFrame = 1.0 / 60.0;

class IntroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_the_variables();
    start_application(world, store);
    run(1.05);
    world.find("SceneController")->get<SceneController>()->IntroScene();
    world.step(kFrame);  // the intro's first frame: its sequences start
    started = world.time().time;
  }
  // The slack of 1e-9 keeps rounding in the summed frame times from adding one frame too many.
  void run_until(double since_start) {
    while (world.time().time - started < since_start - 1e-9) world.step(kFrame);
  }
  // Rounds to the nearest whole frame: 0.38 seconds is 22.8 frames and runs 23, while 0.04 is 2.4
  // and runs 2.
  void run(double seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  std::string text(const char* name) {
    Object* o = world.find(name);
    // A missing object gives a text that no check expects, so it fails as a comparison and isn't
    // mistaken for an empty caption.
    return o != nullptr ? o->get<Text>()->text : "<gone>";
  }

  World world{1};
  MemoryStore store;
  double started = 0;
};

// Samples are taken 0.01 seconds after a change is due, so a caption one frame late fails. The
// change to the menu is bracketed around 35 seconds.
TEST_F(IntroTest, StoryTitleAndMenuFollowTheirTimes) {
  struct Check {
    double at;
    const char* story;
    const char* title;
    const char* subtitle;
  };
  const Check checks[] = {
      {0.5, "", "", ""},
      {1.01, "The war has started, our enemies have sent powerfull machines to destroy us", "", ""},
      {7.01, "The Drovaks have taken posession of many military bases, cities & towns", "", ""},
      {13.01, "As a member of the military elite group, Vantorix", "", ""},
      {18.51, "Your mission is to recover this battle zone", "", ""},
      {23.01, "Eliminate all Drovaks, or die trying", "", ""},
      {27.01, "", "", ""},
      {28.01, "", "Vantorix", ""},
      {30.01, "", "Vantorix", "D r o v a k s   B a t t l e"},
      {33.01, "", "", ""},
  };
  for (const Check& c : checks) {
    run_until(c.at);
    EXPECT_EQ(text("StoryTxt"), c.story) << c.at;
    EXPECT_EQ(text("IntroTitle"), c.title) << c.at;
    EXPECT_EQ(text("IntroSubtitle"), c.subtitle) << c.at;
  }
  run_until(34.98);
  EXPECT_EQ(TheVariables::currentscene, "intro");
  run_until(35.02);
  EXPECT_EQ(TheVariables::currentscene, "main");
}

// The volume is read again at 5 seconds to show that the fade ends at 0.5 and doesn't climb on.
TEST_F(IntroTest, MusicReachesHalfVolumeAfterOnePointTwoSeconds) {
  AudioSource& music = *world.find("IntroController")->get<AudioSource>();
  EXPECT_FLOAT_EQ(music.volume, 0.05f);
  run_until(1.21);
  EXPECT_FLOAT_EQ(music.volume, 0.5f);
  run_until(5);
  EXPECT_FLOAT_EQ(music.volume, 0.5f);
}

TEST_F(IntroTest, SkipClicksAndOpensTheMenuAfterPointFourSeconds) {
  AudioSource& click = *world.find("MainBtn")->get<AudioSource>();
  tap_control(*world.find("MainBtn")->get<Widget>());
  EXPECT_TRUE(click.is_playing());
  run(0.38);
  EXPECT_EQ(TheVariables::currentscene, "intro");
  run(0.04);
  EXPECT_EQ(TheVariables::currentscene, "main");
}

TEST_F(IntroTest, WalkersMoveAlongTheirFacing) {
  Object& walker = *world.find("IntroWalker1");
  Vec3 before = walker.position();
  auto& walking = *walker.get<IntroWalking>();
  run(1);
  Vec3 moved = walker.position() - before;
  EXPECT_NEAR(moved.z, walking.speed * 1.0f, 0.05f);
  EXPECT_NEAR(moved.x, 0, 1e-4f);
}

// Watches two things in one 30 second pass, which ends before the intro opens the menu: the start
// times of one Drovak's volleys, and the flight of the first bullet seen in the pool.
TEST_F(IntroTest, DrovakVolleysComeInTheirWindowsAndBulletsReturnAfterThreeSeconds) {
  IntroMarine& marine = *world.find("IntroDrovak1")->get<IntroMarine>();
  PoolerMarineBullet& pool = *world.find_with_tag("pooler")->get<PoolerMarineBullet>();
  std::vector<double> volleys;
  int previous = 0;
  // Is -1 until a bullet is seen, then the time of its first active frame, and 0 once its return
  // was checked.
  double first_shot_at = -1;
  ObjectRef first_bullet;
  while (world.time().time - started < 30) {
    world.step(kFrame);
    // Only the change from 0 to 2 counts as a volley, so the further frames spent at 2 don't add
    // entries.
    if (marine.enemyaction == 2 && previous == 0) volleys.push_back(world.time().time - started);
    previous = marine.enemyaction;
    if (!first_bullet) {
      for (const ObjectRef& b : pool.MarineBulletObjects)
        if (b && b->active_self()) {
          first_bullet = b;
          first_shot_at = world.time().time;
          Body* body = b->get<Body>();
          ASSERT_NE(body, nullptr);
          EXPECT_NEAR(body->velocity.length(), 6.0f, 1e-4f);
        }
    } else if (first_shot_at > 0 && !first_bullet->active_self()) {
      EXPECT_LE(world.time().time - first_shot_at, 3.0 + 2 * kFrame);
      // Zero also blocks the branch above, so a later reuse of the same bullet isn't measured
      // against the old time.
      first_shot_at = 0;  // checked
    }
  }
  ASSERT_GE(volleys.size(), 3u);
  const double f = marine.firerate;
  // The first volley waits firerate plus 2 to 5 seconds and later ones firerate plus 1 to 4; two
  // frames on either side allow for stepping.
  EXPECT_GE(volleys[0], f + 2 - 2 * kFrame);
  EXPECT_LE(volleys[0], f + 5 + 2 * kFrame);
  for (std::size_t i = 1; i < volleys.size(); ++i) {
    double gap = volleys[i] - volleys[i - 1];
    EXPECT_GE(gap, f + 1 - 2 * kFrame) << i;
    EXPECT_LE(gap, f + 4 + 2 * kFrame) << i;
  }
  EXPECT_EQ(first_shot_at, 0) << "the first bullet never went back to its pool";
}

}  // namespace
}  // namespace vx
