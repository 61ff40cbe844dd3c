// The settings panel on the real screens: every control changes its value,
// stores it under its own key and reaches what it drives; keys, a dragged
// slider and the paused battle's popup.
#include "frontend/settings_panel.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/application.hpp"
#include "platform/memory_store.hpp"
#include "platform/touch_controls.hpp"
#include "platform/world.hpp"
#include "quality/auto_quality_fps.hpp"
#include "scenes/scene_controller.hpp"
#include "state/the_variables.hpp"
#include "trooper/player_controller.hpp"

namespace vx {
namespace {

// Runs the whole application on an in-memory store and works the settings panel as a player would,
// by taps, keys and pointer. A test reaches the panel from the main menu with open_from_menu, or
// from a battle paused by into_paused_battle and then the popup's settings button. A change is
// then checked where it lands: in world.settings(), in the store, in the shown text, or in what it
// drives, such as the quality watcher and the thumbsticks. Frames are stepped by hand, and several
// checks depend on a frame having passed since the input.
constexpr double kFrame = 1.0 / 60.0;

class SettingsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_the_variables();
    // Both rows depend on what the device offers, so the flags are turned on here to give the
    // tests the full panel. They are read when the panel opens, which lets a test turn them off
    // again after start-up.
    world.settings().fullscreen_available = true;
    world.settings().vibration_available = true;
    start_application(world, store);
    run(1.1);  // the main menu is up
  }
  void run(double seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  // A failed ASSERT here leaves only this helper, not the calling test, so the name is printed to
  // tell which tap went wrong.
  void tap(const std::string& name) {
    Object* o = world.find(name);
    ASSERT_NE(o, nullptr) << name << " is not shown";
    Widget* control = o->get<Button>();
    ASSERT_NE(control, nullptr) << name;
    // tap_control reports whether the tap was taken, so a control that is found but cannot be
    // tapped also fails here.
    ASSERT_TRUE(tap_control(*control)) << name;
  }
  // Gives the release a frame of its own, so that two calls with the same key count as two
  // separate presses.
  void key(Key k) {
    world.input().set_key(k, true);
    world.step(kFrame);
    world.input().set_key(k, false);
    world.step(kFrame);
  }
  std::string shown(const std::string& name) {
    Object* o = world.find(name);
    return o != nullptr ? o->get<Text>()->text : "(not shown)";
  }
  // Null means the panel is closed. The tests rely on this to check closing as well as opening.
  SettingsPanel* panel() {
    Object* o = world.find("SettingsPanel");
    return o != nullptr ? o->get<SettingsPanel>() : nullptr;
  }
  Auto_Quality_FPS& watcher() { return *world.find("Quality")->get<Auto_Quality_FPS>(); }
  void open_from_menu() {
    tap("SettingsBtn");
    // The panel is looked up only after a frame has passed since the tap.
    world.step(kFrame);
    ASSERT_NE(panel(), nullptr);
  }
  void into_paused_battle() {
    TheVariables::guide = 0;
    world.find("SceneController")->get<SceneController>()->GameScene();
    // Gives the scene a second to come up and the status to reach "Playing" before the pause
    // button is tapped.
    run(1);
    ASSERT_EQ(TheVariables::status, "Playing");
    tap("PauseBtn");
    run(0.1);
    ASSERT_EQ(TheVariables::status, "Paused");
  }

  World world{1};
  MemoryStore store;
};

TEST_F(SettingsPanelTest, EachControlChangesItsValueStoresItAndShowsIt) {
  // One row per control: what to tap, the label and text expected after it, and two checks, one on
  // the live settings and one on the store. The rows share one open panel but touch different
  // settings, so each starts from its own default: music, for example, goes from 100 to 95, a gain
  // of 0.95.
  struct Case {
    const char* control;
    const char* value_text;
    std::string shown;
    const char* key;
    std::function<bool(const PlayerSettings&)> applied;
    std::function<bool(const Store&)> stored;
  };
  const Case cases[] = {
      {"MusicDownBtn", "MusicValue", "95", "VX_musicvolume",
       [](const PlayerSettings& s) { return s.gain(AudioGroup::music) == 0.95f; },
       [](const Store& st) { return st.get_int("VX_musicvolume") == 95; }},
      {"EffectsDownBtn", "EffectsValue", "95", "VX_effectsvolume",
       [](const PlayerSettings& s) { return s.gain(AudioGroup::effects) == 0.95f; },
       [](const Store& st) { return st.get_int("VX_effectsvolume") == 95; }},
      {"FullscreenUpBtn", "FullscreenValue", "On", "VX_fullscreen",
       [](const PlayerSettings& s) { return s.fullscreen; },
       [](const Store& st) { return st.get_int("VX_fullscreen") == 1; }},
      {"DeadZoneUpBtn", "DeadZoneValue", "0.15", "VX_deadzone",
       [](const PlayerSettings& s) { return s.stick_dead_zone == 0.15f; },
       [](const Store& st) { return st.get_float("VX_deadzone") == 0.15f; }},
      {"SensitivityUpBtn", "SensitivityValue", "1.10", "VX_shootsensitivity",
       [](const PlayerSettings& s) { return s.shoot_sensitivity == 1.1f; },
       [](const Store& st) { return st.get_float("VX_shootsensitivity") == 1.1f; }},
      {"VibrationDownBtn", "VibrationValue", "Off", "VX_vibration",
       [](const PlayerSettings& s) { return !s.vibration; },
       [](const Store& st) { return st.get_int("VX_vibration") == 0; }},
  };
  open_from_menu();
  for (const Case& c : cases) {
    // Checked before the tap, so a value found afterwards can only have come from this control or
    // an earlier row.
    EXPECT_FALSE(store.has(c.key)) << c.key << " is written only on a change";
    tap(c.control);
    EXPECT_EQ(shown(c.value_text), c.shown) << c.control;
    EXPECT_TRUE(c.applied(world.settings())) << c.control;
    EXPECT_TRUE(c.stored(store)) << c.control;
  }
}

TEST_F(SettingsPanelTest, OpeningAndClosingWithoutAChangeWritesNothing) {
  // Comparing the whole key list catches a write under any new key, not just the music one.
  const std::vector<std::string> before = store.keys();
  open_from_menu();
  tap("MusicUpBtn");  // already at 100: no change
  tap("SettingsBackBtn");
  world.step(kFrame);
  EXPECT_EQ(panel(), nullptr);
  EXPECT_EQ(store.keys(), before);
}

TEST_F(SettingsPanelTest, AFixedQualityStandsTheWatcherDownAndAutoHandsItBack) {
  open_from_menu();
  EXPECT_EQ(shown("QualityValue"), "Auto");
  tap("QualityUpBtn");
  // Two taps lead from "Auto" to "Medium", which is level 1, so one choice lies between them.
  tap("QualityUpBtn");
  EXPECT_EQ(shown("QualityValue"), "Medium");
  EXPECT_TRUE(world.quality().fixed());
  EXPECT_EQ(world.quality().level(), 1);
  EXPECT_EQ(store.get_string("VX_quality"), "Medium");
  // The watcher notices the fixed level on its next frame, so it is checked only after this step.
  world.step(kFrame);
  EXPECT_FALSE(watcher().enabled) << "the watcher stands down for a fixed level";

  tap("QualityDownBtn");
  tap("QualityDownBtn");
  EXPECT_EQ(shown("QualityValue"), "Auto");
  EXPECT_FALSE(world.quality().fixed());
  EXPECT_EQ(store.get_string("VX_quality"), "Auto");
  // No frame has run since the last tap: going back to "Auto" must enable the watcher at once.
  EXPECT_TRUE(watcher().enabled);
  // It measures again: after its delay and one interval it says the rate.
  world.step(kFrame);
  EXPECT_EQ(watcher().Total_Time, watcher().DelayBeforeStarting);
  // Waits for the starting delay and one measuring interval, with 0.2 s to spare, so that a first
  // rate is there.
  run(watcher().DelayBeforeStarting + watcher().AtStart_CheckEvery + 0.2);
  EXPECT_GT(watcher().Current_FPS, 0);
}

TEST_F(SettingsPanelTest, ArrowKeysWalkTheRowsAndReturnAndEscapeClose) {
  open_from_menu();
  EXPECT_EQ(panel()->selected(), SettingsPanel::music);
  key(Key::Left);
  EXPECT_EQ(world.settings().music_volume, 95);
  key(Key::Down);
  // Each press takes off 5, so two bring the effects from 100 to 90.
  key(Key::Left);
  key(Key::Left);
  EXPECT_EQ(world.settings().effects_volume, 90);
  key(Key::Down);  // quality
  key(Key::Down);  // fullscreen
  // Return acts on the selected row: here it switches fullscreen on, and on "Back" it closes the
  // panel.
  key(Key::Return);
  EXPECT_TRUE(world.settings().fullscreen);
  // Ten presses are more than the rows left, so a walk that wrapped round would not end on "Back".
  for (int i = 0; i < 10; ++i) key(Key::Down);  // stops on "Back"
  EXPECT_EQ(panel()->selected(), SettingsPanel::back);
  key(Key::Return);
  EXPECT_EQ(panel(), nullptr);

  open_from_menu();
  key(Key::Escape);
  EXPECT_EQ(panel(), nullptr);
}

TEST_F(SettingsPanelTest, RowsTheDeviceLacksAreLeftOutOfTheWalk) {
  world.settings().fullscreen_available = false;
  world.settings().vibration_available = false;
  open_from_menu();
  EXPECT_EQ(world.find("FullscreenRow"), nullptr);
  EXPECT_EQ(world.find("VibrationRow"), nullptr);
  key(Key::Down);
  key(Key::Down);
  key(Key::Down);
  // Three steps down from music pass effects and quality and land on the dead zone. With the
  // fullscreen row present, the third would have stopped there.
  EXPECT_EQ(panel()->selected(), SettingsPanel::dead_zone);
}

TEST_F(SettingsPanelTest, APressOnASliderSetsItAndADragMovesIt) {
  open_from_menu();
  const Rect r = world.find("MusicSlider")->get<Slider>()->rect();
  // The left edge of the slider is its lowest value, so a press there must jump straight to 0
  // without any drag.
  world.input().set_pointer({r.x, r.y + r.h / 2}, true);
  world.step(kFrame);
  EXPECT_EQ(world.settings().music_volume, 0) << "0 mutes";
  EXPECT_EQ(world.settings().gain(AudioGroup::music), 0);
  // The pointer is still down, so this is a drag within the same press. Half the width gives 50.
  world.input().set_pointer({r.x + r.w / 2, r.y + r.h / 2}, true);
  world.step(kFrame);
  EXPECT_EQ(world.settings().music_volume, 50);
  // The store is checked only after the release, with the value the drag ended on.
  world.input().set_pointer({r.x + r.w / 2, r.y + r.h / 2}, false);
  world.step(kFrame);
  EXPECT_EQ(store.get_int("VX_musicvolume"), 50);
  EXPECT_EQ(shown("MusicValue"), "50");
}

TEST_F(SettingsPanelTest, OverAPausedBattleThePopupComesBackAndTheBattleStaysPaused) {
  into_paused_battle();
  // The pointer is taken while the popup is up, because it is used below to look at the popup
  // while it is inactive.
  Object* popup = world.find("Popup");
  ASSERT_NE(popup, nullptr);
  tap("PopupSettingsBtn");
  // The time scale is 0 during the pause, yet frames still run: the panel has to open and answer
  // without battle time passing.
  run(0.5);
  ASSERT_NE(panel(), nullptr);
  EXPECT_FALSE(popup->active_self()) << "the panel stands in for the popup";
  EXPECT_EQ(TheVariables::status, "Paused");
  EXPECT_EQ(world.time_scale(), 0);

  tap("DeadZoneUpBtn");
  tap("SensitivityUpBtn");
  auto* overlay = world.find("TouchControls")->get<TouchControls>();
  // The roles of the two sticks follow shotside. The dead zone applies to both, but the
  // sensitivity only to the one that shoots.
  const bool right_hand_shoots = TheVariables::shotside == "R";
  Thumbstick* move =
      overlay->thumbstick(right_hand_shoots ? "LeftThumbStick" : "RightThumbStick").get();
  Thumbstick* shoot =
      overlay->thumbstick(right_hand_shoots ? "RightThumbStick" : "LeftThumbStick").get();
  EXPECT_EQ(move->dead_zone, 0.15f);
  EXPECT_EQ(shoot->dead_zone, 0.15f);
  EXPECT_EQ(move->sensitivity, 1.0f);
  EXPECT_EQ(shoot->sensitivity, 1.1f);
  move->hold({0.1f, 0});
  EXPECT_EQ(move->magnitude(), 0) << "inside the dead zone";
  EXPECT_FALSE(move->hidden());
  // Beyond the dead zone the value passes unchanged. Rescaling from its edge would give (0.5 -
  // 0.15) / 0.85, about 0.41.
  move->hold({0.5f, 0});
  EXPECT_FLOAT_EQ(move->magnitude(), 0.5f);
  // The shooting stick multiplies by its sensitivity: 0.5 x 1.1 = 0.55.
  shoot->hold({0.5f, 0});
  EXPECT_FLOAT_EQ(shoot->magnitude(), 0.55f);

  // Escape must close the panel alone. If the same press also reached the battle, the status would
  // no longer be "Paused".
  key(Key::Escape);
  run(0.5);
  EXPECT_EQ(panel(), nullptr);
  EXPECT_TRUE(popup->active_in_hierarchy());
  EXPECT_EQ(TheVariables::status, "Paused");
  EXPECT_EQ(world.time_scale(), 0);
  // The popup's own controls still work as before.
  tap("PopupPlayBtn");
  run(0.1);
  EXPECT_EQ(TheVariables::status, "Playing");
  EXPECT_FALSE(popup->active_self());
}

TEST_F(SettingsPanelTest, TheShadeKeepsTheHudFromTakingTapsUnderThePanel) {
  into_paused_battle();
  tap("PopupSettingsBtn");
  world.step(kFrame);
  const Rect pause = world.find("PauseBtn")->get<Button>()->rect();
  // Asks which control a tap in the middle of the pause button would reach. It has to be the
  // panel, or a tap beside its rows could resume the battle.
  Widget* hit = world.ui().control_at(pause.center());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->object().name, "SettingsPanel");
}

TEST_F(SettingsPanelTest, TheBattleEndPopupOffersNoSettings) {
  into_paused_battle();
  world.step(kFrame);
  EXPECT_NE(world.find("PopupSettingsBtn"), nullptr);
  // Sets the status directly instead of playing a battle to its end. The popup follows it on the
  // next frame.
  TheVariables::status = "GameOver";
  world.step(kFrame);
  EXPECT_EQ(world.find("PopupSettingsBtn"), nullptr);
}

TEST_F(SettingsPanelTest, AHitOnTheTrooperAsksForAVibrationAndHealingDoesNot) {
  into_paused_battle();
  auto* trooper = world.find_with_tag("Player")->get<PlayerController>();
  ASSERT_NE(trooper, nullptr);
  // Requests are compared with a count taken beforehand, so earlier ones do not matter. TakeDamage
  // is called directly and needs no frame, so the paused battle is no hindrance.
  const std::uint32_t before = world.settings().vibration_requests();
  trooper->TakeDamage(5);
  EXPECT_EQ(world.settings().vibration_requests(), before + 1);
  // Negative damage is healing, and the count must stay where the hit left it.
  trooper->TakeDamage(-5);
  EXPECT_EQ(world.settings().vibration_requests(), before + 1);
}

TEST_F(SettingsPanelTest, ABattleResumedFromElsewhereTakesThePanelAwayAndKeepsThePopupHidden) {
  into_paused_battle();
  Object* popup = world.find("Popup");
  tap("PopupSettingsBtn");
  world.step(kFrame);
  ASSERT_NE(panel(), nullptr);
  // A lost window focus or a script may press the pause button meanwhile.
  world.find("PauseBtn")->get<Button>()->click();
  // The click above goes straight to the button, because the panel covers it and a tap at that
  // place would land on the panel instead.
  run(0.1);
  EXPECT_EQ(TheVariables::status, "Playing");
  EXPECT_EQ(panel(), nullptr);
  EXPECT_FALSE(popup->active_self());
}

}  // namespace
}  // namespace vx
