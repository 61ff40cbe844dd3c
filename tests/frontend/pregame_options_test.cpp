// Shooting side, guide toggle, pregame music and the quick guide overlay.
#include <gtest/gtest.h>

#include "content/application.hpp"
#include "content/quick_guide.hpp"
#include "frontend/guide_control.hpp"
#include "frontend/hand_grp.hpp"
#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "platform/memory_store.hpp"
#include "platform/world.hpp"
#include "scenes/scene_controller.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

// Tests the options before a battle in two settings. PregameOptionsTest runs the whole application
// and presses controls on the pregame screen, while QuickGuideTest builds just the guide overlay
// in a bare world. Both read the outcome from the TheVariables globals, the widgets and a
// MemoryStore, so each SetUp resets the globals first. The guide's reveal is driven by counting
// frames at 60 a second.
constexpr double kFrame = 1.0 / 60.0;

class PregameOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_the_variables();
    start_application(world, store);
    run(1.05);
  }
  // The extra frame lets the new scene go through its first step before a test looks at its
  // controls.
  void open_pregame() {
    world.find("SceneController")->get<SceneController>()->PregameScene();
    world.step(kFrame);
  }
  void run(double seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  Button& button(const char* name) { return *world.find(name)->get<Button>(); }
  Text& caption(const char* name) { return *world.find(name)->get_in_children<Text>(true); }

  World world{1};
  MemoryStore store;
};

// The side is set before the screen opens, because the colours are checked as they come up,
// without a press. An unknown side such as "x" is shown as right-handed.
TEST_F(PregameOptionsTest, ChosenSideIsDarkRedWithWhiteCaption) {
  struct Case {
    const char* side;
    const char* chosen;
    const char* other;
  };
  const Case cases[] = {{"R", "RightHandBtn", "LeftHandBtn"},
                        {"L", "LeftHandBtn", "RightHandBtn"},
                        {"x", "RightHandBtn", "LeftHandBtn"}};
  for (const Case& c : cases) {
    TheVariables::shotside = c.side;
    open_pregame();
    EXPECT_EQ(button(c.chosen).normal_color, rgba8(100, 0, 24)) << c.side;
    EXPECT_EQ(button(c.chosen).pressed_color, rgba8(40, 16, 22)) << c.side;
    EXPECT_EQ(button(c.other).normal_color, rgba8(230, 230, 230)) << c.side;
    EXPECT_EQ(caption(c.chosen).color, rgba8(255, 255, 255)) << c.side;
    EXPECT_EQ(caption(c.other).color, rgba8(0, 0, 0)) << c.side;
  }
}

// The choice lives only in TheVariables here: after pressing left the store still holds "R". The
// guide toggle differs, as it stores at once.
TEST_F(PregameOptionsTest, PressingASideSetsItWithoutStoringIt) {
  open_pregame();
  tap_control(button("LeftHandBtn"));
  EXPECT_EQ(TheVariables::shotside, "L");
  EXPECT_EQ(store.get_string("VX_shotside"), "R");
  EXPECT_EQ(button("LeftHandBtn").normal_color, rgba8(100, 0, 24));
  EXPECT_EQ(button("RightHandBtn").normal_color, rgba8(230, 230, 230));
  EXPECT_TRUE(button("LeftHandBtn").interactable);
  EXPECT_EQ(caption("LeftHandBtn").color, rgba8(255, 255, 255));
  EXPECT_EQ(caption("RightHandBtn").color, rgba8(0, 0, 0));
  // Side buttons sound through the source on MainBtn, so its count is compared before and after
  // the press.
  AudioSource& click = *world.find("MainBtn")->get<AudioSource>();
  const std::uint32_t clicks = click.play_count();
  tap_control(button("RightHandBtn"));
  EXPECT_EQ(TheVariables::shotside, "R");
  EXPECT_EQ(click.play_count(), clicks + 1);
  EXPECT_EQ(button("RightHandBtn").normal_color, rgba8(100, 0, 24));
  // Pressing back must restore the other colours of both buttons too, not just the normal one.
  EXPECT_EQ(button("RightHandBtn").highlighted_color, rgba8(147, 77, 93));
  EXPECT_EQ(button("LeftHandBtn").normal_color, rgba8(230, 230, 230));
  EXPECT_EQ(button("LeftHandBtn").highlighted_color, rgba8(255, 255, 255));
  EXPECT_EQ(button("LeftHandBtn").pressed_color, rgba8(102, 102, 102));
  EXPECT_EQ(caption("RightHandBtn").color, rgba8(255, 255, 255));
  EXPECT_EQ(caption("LeftHandBtn").color, rgba8(0, 0, 0));
}

// The variable, the store and the click sound must all follow from a single tap, with nothing else
// pressed in between.
TEST_F(PregameOptionsTest, GuideToggleStoresAtOnceAndClicksOnThePregameScreen) {
  open_pregame();
  Toggle& toggle = *world.find("GuideCk")->get<Toggle>();
  EXPECT_TRUE(toggle.is_on);
  AudioSource& click = *world.find("MainBtn")->get<AudioSource>();
  std::uint32_t clicks = click.play_count();
  tap_control(toggle);
  EXPECT_EQ(TheVariables::guide, 0);
  EXPECT_EQ(store.get_int("VX_guide"), 0);
  EXPECT_EQ(click.play_count(), clicks + 1);
}

TEST_F(PregameOptionsTest, MusicFadesToPointSix) {
  open_pregame();
  AudioSource& music = *world.find("PreGameController")->get<AudioSource>();
  EXPECT_FLOAT_EQ(music.volume, 0.05f);
  run(1.2);
  EXPECT_FLOAT_EQ(music.volume, 0.6f);
}

TEST_F(PregameOptionsTest, LaunchMakesTheSixTroopersSalute) {
  open_pregame();
  tap_control(button("MainBtn"));
  EXPECT_EQ(world.find("Promo6")->get<Animator>()->trigger_count("GoPlay"), 1);
}

// The overlay as a copy is made: creation hooks run once it is whole.
GuideControl& make_guide(World& w) {
  // Filled in by the builder while instantiate runs. The builder captures this local by reference,
  // so the prefab must not be used after the function returns.
  GuideControl* made = nullptr;
  Prefab canvas{"Canvas",
                [&made](Object& root) {
                  root.add<Widget>().stretch();
                  made = build_quick_guide(root).get<GuideControl>();
                },
                {},
                {}};
  w.instantiate(canvas);
  // The component belongs to the world passed in, so the reference is good only as long as that
  // world is.
  return *made;
}

class QuickGuideTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_the_variables(); }
  // Separate from SetUp so that a test can set globals such as the guide flag before the overlay
  // is made.
  void build() {
    world.set_store(&store);
    guide = &make_guide(world);
  }
  void run(double seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  World world{1};
  MemoryStore store;
  GuideControl* guide = nullptr;
};

// The overlay unfolds in three stages, after 1, 3 and 5 seconds. An unknown side such as "Q" gets
// the left-handed texts here, although the pregame screen shows an unknown side as right-handed.
TEST_F(QuickGuideTest, RevealsEachHalfByShootingSide) {
  struct Case {
    const char* side;
    const char* left_verb;
    const char* left_icon;
    const char* right_text;
  };
  const Case cases[] = {
      {"R", "Drag", "cursor_move", "this side to shoot, and hold to keep shooting"},
      {"L", "Touch", "cursor_crosshair_activated", "this side to move"},
      {"Q", "Touch", "cursor_crosshair_activated", "this side to move"}};
  for (const Case& c : cases) {
    // A new world for each case, so the reveal starts again from its hidden state.
    World w{1};
    TheVariables::shotside = c.side;
    GuideControl& g = make_guide(w);
    EXPECT_FALSE(g.Lefttxt1->enabled);
    EXPECT_FALSE(g.Playbtn->active_self());
    // 61 frames are one more than a second, so the left half has just appeared.
    for (int i = 0; i < 61; ++i) w.step(kFrame);
    EXPECT_TRUE(g.Lefttxt1->enabled) << c.side;
    EXPECT_EQ(g.Lefttxt1->text, c.left_verb);
    EXPECT_EQ(g.Lefticon->sprite, c.left_icon);
    EXPECT_FALSE(g.Righttxt2->enabled);
    // Now 181 frames, just past 3 seconds: the right half has its text, and the left image is gone
    // while its caption stays.
    for (int i = 0; i < 120; ++i) w.step(kFrame);
    EXPECT_EQ(g.Righttxt2->text, c.right_text);
    EXPECT_FALSE(g.Leftimg->enabled);
    EXPECT_TRUE(g.Lefttxt1->enabled);
    EXPECT_FALSE(g.Playbtn->active_self());
    // At 301 frames, just past 5 seconds, the play button and the guide toggle appear and the
    // right image goes.
    for (int i = 0; i < 120; ++i) w.step(kFrame);
    EXPECT_TRUE(g.Playbtn->active_self()) << c.side;
    EXPECT_TRUE(g.GuideChk->active_self());
    EXPECT_FALSE(g.Rightimg->enabled);
  }
}

TEST_F(QuickGuideTest, KeyboardHintOnlyOnDesktopAndPlaySetsLoading) {
  for (bool desktop : {true, false}) {
    World w{1};
    w.desktop_platform = desktop;
    GuideControl& g = make_guide(w);
    // 302 frames lead past the last stage, so the play button is there to be tapped.
    for (int i = 0; i < 302; ++i) w.step(kFrame);
    EXPECT_EQ(g.Keystxt->enabled, desktop);
    // The first round leaves the status at loading, so without this the second round would pass
    // even if its tap did nothing.
    TheVariables::status = battle_status::kNotStarted;
    AudioSource& sound = *w.find("ButtonSound")->get<AudioSource>();
    tap_control(*g.Playbtn->get<Widget>());
    EXPECT_EQ(TheVariables::status, battle_status::kLoading);
    EXPECT_EQ(sound.play_count(), 1u);
  }
}

TEST_F(QuickGuideTest, ToggleOnTheOverlayIsSilentAndStores) {
  // The toggle clicks on the pregame screen but must stay silent here, so the scene is set to the
  // game's.
  TheVariables::currentscene = "game";
  // A click source under the pregame name, which the overlay must leave alone.
  AudioSource& click = world.create("MainBtn").add<AudioSource>();
  build();
  // The toggle only becomes active after 5 seconds, so it can't be tapped earlier.
  run(5.1);
  Toggle& toggle = *guide->GuideChk->get<Toggle>();
  EXPECT_TRUE(toggle.is_on);
  tap_control(toggle);
  EXPECT_EQ(store.get_int("VX_guide"), 0);
  EXPECT_EQ(TheVariables::guide, 0);
  EXPECT_EQ(click.play_count(), 0u);
  // A second tap proves that both directions are stored, not just switching off.
  tap_control(toggle);
  EXPECT_EQ(store.get_int("VX_guide"), 1);
  EXPECT_EQ(TheVariables::guide, 1);
}

TEST_F(QuickGuideTest, ToggleStartsOffWhenTheGuideIsOff) {
  // Set before build, so that the overlay is made with the guide already off.
  TheVariables::guide = 0;
  build();
  run(5.1);
  EXPECT_FALSE(guide->GuideChk->get<Toggle>()->is_on);
}

}  // namespace
}  // namespace vx
