// The main menu on the real content: theme fade-in, play with and without a
// resumable battle, resume, new game, about.
#include <gtest/gtest.h>

#include "content/application.hpp"
#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "platform/memory_store.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "scenes/about_controller.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "state/trooper_status.hpp"

namespace vx {
namespace {

// Runs the whole application one 60-per-second frame at a time, taps controls by object name, and
// reads the outcome from world objects and the static TheVariables record. The record outlives
// every World, so it has to be reset before each start_application or values would leak from one
// test to the next. Menu tests run past the entrance first, step the menu's first frame, and only
// then tap. Delays are pinned from both sides: one check a few frames before the change is due and
// another just after. The mail address test needs none of this and calls its function directly.
constexpr double kFrame = 1.0 / 60.0;

class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_the_variables();
    start_application(world, store);
    run(1.05);  // entrance; the menu's first frame is the next one
  }
  // Rounds to the nearest whole frame, so short spans shift a little: 0.58 s is 34.8 frames and
  // runs 35, while 0.42 s is 25.2 and runs 25. Consecutive calls round separately, so add up
  // frames rather than seconds when moving a check.
  void run(double seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  // A failed ASSERT leaves only this helper; the calling test carries on, so later failures may
  // just follow from a tap that never happened.
  void tap(const char* name) {
    Object* o = world.find(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(tap_control(*o->get<Widget>())) << name;
  }
  // Relies on find giving null for a popup or message that is not up yet.
  bool shown(const char* name) { return world.find(name) != nullptr; }
  // Dereferences without a check, so call it only while the menu's MainController exists.
  AudioSource& theme() { return *world.find("MainController")->get<AudioSource>(); }

  World world{1};
  MemoryStore store;
};

TEST_F(MainMenuTest, ThemeFadesInOverSixSteps) {
  world.step(kFrame);
  EXPECT_TRUE(theme().is_playing());
  EXPECT_FLOAT_EQ(theme().volume, 0.05f);
  EXPECT_FALSE(shown("ResumePopup"));
  EXPECT_FALSE(shown("LoadingTxt"));
  // With the single step above, the three volume readings fall after menu frames 1, 13 and 73.
  run(0.2);
  EXPECT_FLOAT_EQ(theme().volume, 0.1f);
  run(1.0);
  EXPECT_FLOAT_EQ(theme().volume, 0.65f);
}

TEST_F(MainMenuTest, PlayWithoutResumableBattleOpensSquadSelection) {
  world.step(kFrame);
  tap("PlayBtn");
  EXPECT_TRUE(shown("LoadingTxt"));
  EXPECT_EQ(world.find("Max3")->get<Animator>()->trigger_count("GoPlay"), 1);
  // Counted from the tap, the theme still plays after 35 frames and is silent after 37, which puts
  // the stop near 0.6 s. The scene is unchanged after 88 frames and switched by 91, about 1.5 s.
  run(0.58);
  EXPECT_TRUE(theme().is_playing());
  run(0.04);
  EXPECT_FALSE(theme().is_playing());
  run(0.85);
  EXPECT_EQ(TheVariables::currentscene, "main");
  run(0.05);
  EXPECT_EQ(TheVariables::currentscene, "pregame");
  EXPECT_EQ(world.find("ResumePopup"), nullptr);
}

TEST_F(MainMenuTest, PlayWithPausedBattleAsksFirstThenResumes) {
  TheVariables::status = battle_status::kPaused;
  TheVariables::squad = {4, 5, 6};
  world.step(kFrame);
  tap("PlayBtn");
  // The popup is absent after 42 frames and present after 46, so it opens around 0.75 s, with the
  // theme still playing.
  run(0.7);
  EXPECT_FALSE(shown("ResumePopup"));
  run(0.07);
  EXPECT_TRUE(shown("ResumePopup"));
  EXPECT_TRUE(theme().is_playing());
  tap("ResumeBtn");
  EXPECT_TRUE(shown("LoadingTxt"));
  run(0.42);
  EXPECT_EQ(TheVariables::currentscene, "game");
  EXPECT_EQ(TheVariables::squad, (std::array<int, 3>{4, 5, 6}));
}

TEST_F(MainMenuTest, NewGameResetsTheBattleFieldsOnly) {
  TheVariables::status = battle_status::kSaved;
  TheVariables::laser = 33;
  TheVariables::rocket = 7;
  TheVariables::trooper = 5;
  TheVariables::marinekilled = 40;
  TheVariables::squad = {2, 3, 4};
  TheVariables::guide = 0;
  TheVariables::drovakstype = {1, 2};
  world.step(kFrame);
  // Planted straight in the store, so the later read shows whether the new-game tap wrote there.
  store.set_string("VX_status", "Saved");
  tap("PlayBtn");
  run(0.8);
  tap("NewGameBtn");
  EXPECT_EQ(TheVariables::status, battle_status::kNotStarted);
  EXPECT_EQ(TheVariables::laser, 10);
  EXPECT_EQ(TheVariables::rocket, 1);
  EXPECT_EQ(TheVariables::trooper, 1);
  EXPECT_EQ(TheVariables::marinekilled, 0);
  EXPECT_EQ(TheVariables::squad, (std::array<int, 3>{2, 3, 4}));
  EXPECT_EQ(TheVariables::guide, 0);
  EXPECT_EQ(TheVariables::drovakstype[1], 2);
  EXPECT_EQ(store.get_string("VX_status"), "Saved");  // only the record changes
  run(0.42);
  EXPECT_EQ(TheVariables::currentscene, "pregame");
}

// Every field of the new-game reset, from values no reset would leave.
TEST_F(MainMenuTest, NewGameResetsEveryBattleFieldOfTheRecord) {
  using V = TheVariables;
  V::status = battle_status::kSaved;
  world.step(kFrame);
  tap("PlayBtn");
  run(0.8);
  // Values are planted once the popup is open, and no frame runs before the tap, so the checks see
  // the reset alone. That is also why currentscene reads "main" below: the move to "pregame" comes
  // frames later.
  V::life = 7;
  V::gametype = "Other";
  V::currentscene = "elsewhere";
  V::shotside = "L";
  V::marinecount = 9;
  V::marinecountQ1 = V::marinecountQ2 = V::marinecountQ3 = V::marinecountQ4 = 3;
  V::marinekilled = 8;
  V::marinestotalQ1 = V::marinestotalQ2 = V::marinestotalQ3 = V::marinestotalQ4 = 4;
  V::marinestotal = 16;
  V::health = V::speed = V::shield = V::grenade = V::ghost = 5;
  V::laser = 55;
  V::rocket = 6;
  V::weapontype = "rocket";
  V::weaponchange = 1;
  V::trooper = 6;
  V::trooperstatus = trooper_status::kCloaked;
  V::drovaksX.fill(2.5f);
  V::drovaksZ.fill(3.5f);
  V::tropperX = 33;
  V::tropperZ = 4;
  V::tropperRotY = 270;
  tap("NewGameBtn");
  EXPECT_EQ(V::life, 100);
  EXPECT_EQ(V::gametype, "Story");
  EXPECT_EQ(V::status, battle_status::kNotStarted);
  EXPECT_EQ(V::currentscene, "main");
  EXPECT_EQ(V::shotside, "R");
  EXPECT_EQ(V::marinecount, 0);
  for (int count : {V::marinecountQ1, V::marinecountQ2, V::marinecountQ3, V::marinecountQ4})
    EXPECT_EQ(count, 0);
  EXPECT_EQ(V::marinekilled, 0);
  for (int most : {V::marinestotalQ1, V::marinestotalQ2, V::marinestotalQ3, V::marinestotalQ4})
    EXPECT_EQ(most, 25);
  EXPECT_EQ(V::marinestotal, 100);
  for (int charges : {V::health, V::speed, V::shield, V::grenade, V::ghost}) EXPECT_EQ(charges, 1);
  EXPECT_EQ(V::laser, 10);
  EXPECT_EQ(V::rocket, 1);
  EXPECT_EQ(V::weapontype, "normal");
  EXPECT_EQ(V::weaponchange, 0);
  EXPECT_EQ(V::trooper, 1);
  EXPECT_EQ(V::trooperstatus, trooper_status::kReady);
  EXPECT_EQ(V::drovaksX, (std::array<float, 10>{}));
  EXPECT_EQ(V::drovaksZ, (std::array<float, 10>{}));
  EXPECT_FLOAT_EQ(V::tropperX, 15);
  EXPECT_FLOAT_EQ(V::tropperZ, 24);
  EXPECT_FLOAT_EQ(V::tropperRotY, 0);
}

// The controls that leave the menu click, show the loading message where
// it is due, and switch 0.4 s later.
TEST_F(MainMenuTest, LeavingControlsClickAndSwitchAfterPointFourSeconds) {
  struct Case {
    const char* control;
    bool ask_first;
    bool loading;
    const char* screen;
  };
  const Case cases[] = {
      {"AboutBtn", false, false, "author"},
      {"IntroBtn", false, false, "intro"},
      {"ResumeBtn", true, true, "game"},
      {"NewGameBtn", true, true, "pregame"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh world, but the record is shared, so it is reset again here. The
    // fixture's own world stays idle.
    reset_the_variables();
    World w{1};
    MemoryStore s;
    start_application(w, s);
    // 63 entrance frames plus the menu's first one.
    for (int i = 0; i < 64; ++i) w.step(kFrame);
    if (c.ask_first) {
      TheVariables::status = battle_status::kSaved;
      ASSERT_TRUE(tap_control(*w.find("PlayBtn")->get<Widget>()));
      // 48 frames are 0.8 s, enough for the popup holding the tapped control to open.
      for (int i = 0; i < 48; ++i) w.step(kFrame);
    }
    AudioSource& click = *w.find("AboutBtn")->get<AudioSource>();
    // The click source sits on AboutBtn whichever control is tapped. Its count is taken after the
    // PlayBtn tap, so only the tap under test can add to it.
    const std::uint32_t clicks = click.play_count();
    ASSERT_TRUE(tap_control(*w.find(c.control)->get<Widget>())) << c.control;
    EXPECT_EQ(click.play_count(), clicks + 1) << c.control;
    EXPECT_EQ(w.find("LoadingTxt") != nullptr, c.loading) << c.control;
    // 23 frames are about 0.383 s and 25 about 0.417 s, so the switch must land on the 24th or
    // 25th frame.
    for (int i = 0; i < 23; ++i) w.step(kFrame);
    EXPECT_EQ(TheVariables::currentscene, "main") << c.control;
    for (int i = 0; i < 2; ++i) w.step(kFrame);
    EXPECT_EQ(TheVariables::currentscene, c.screen) << c.control;
  }
}

TEST_F(MainMenuTest, AboutShowsTitleAndVersionAndComesBack) {
  world.step(kFrame);
  tap("AboutBtn");
  EXPECT_FALSE(shown("LoadingTxt"));
  run(0.42);
  EXPECT_EQ(TheVariables::currentscene, "author");
  // Gives the new screen one frame before its text is read.
  world.step(kFrame);
  EXPECT_EQ(world.find("AboutTitle")->get<Text>()->text, "Vantorix: Drovaks Battle 1.6.0");
  std::vector<std::string> opened;
  // Records addresses in a local vector captured by reference, so nothing may open an address
  // through this world once the test body ends.
  world.address_opener = [&](const std::string& a) { opened.push_back(a); };
  tap("SupportBtn");
  ASSERT_EQ(opened.size(), 1u);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(opened[0].rfind("mailto:", 0), 0u);
  tap("BackBtn");
  run(0.42);
  EXPECT_EQ(TheVariables::currentscene, "main");
}

TEST(MailAddressTest, SubjectCannotAddHeadersOrArguments) {
  EXPECT_EQ(mail_address("a@b.org", "Hi there"), "mailto:a@b.org?subject=Hi%20there");
  // An unescaped & would begin another mailto field and CR LF a new line; escaped as %26 and
  // %0D%0A they stay inside the subject. The recipient's own @ is left as it is, while the one in
  // the subject becomes %40.
  EXPECT_EQ(mail_address("a@b.org", "x&cc=evil@c.org\r\n"),
            "mailto:a@b.org?subject=x%26cc%3Devil%40c.org%0D%0A");
}

}  // namespace
}  // namespace vx
