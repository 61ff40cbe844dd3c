// The entrance, the application scene and the screen switcher, on the real
// content.
#include <gtest/gtest.h>

#include "content/application.hpp"
#include "platform/audio.hpp"
#include "platform/memory_store.hpp"
#include "platform/world.hpp"
#include "scenes/go_to_main.hpp"
#include "scenes/scene_controller.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

// Boots the real application in a World with an in-memory store, advances it in fixed frames of
// 1/60 s and checks which scene and screen are showing. The fixture resets TheVariables before
// start_application because that record is static and would carry values from one test into the
// next. The tests of screen switching first run 1.1 s to get past the entrance, then call
// SceneController operations and step a frame before looking at tags and currentscene.
constexpr double kFrame = 1.0 / 60.0;

class SceneFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_the_variables();
    start_application(world, store);
  }
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest frame where a plain cast would cut down: 0.98 s is 58.8
    // frames and becomes 59.
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) world.step(kFrame);
  }
  SceneController& switcher() { return *world.find("SceneController")->get<SceneController>(); }

  World world{1};
  MemoryStore store;
};

TEST_F(SceneFlowTest, EntranceLoadsTheApplicationSceneAfterOneSecond) {
  EXPECT_EQ(world.scene_name(), "Entrance");
  run(0.98);
  EXPECT_EQ(world.scene_name(), "Entrance");
  run(0.05);
  EXPECT_EQ(world.scene_name(), "Vantorix");
  EXPECT_NE(world.find("GameSetup"), nullptr);
  EXPECT_NE(world.find_with_tag("Main"), nullptr);
  EXPECT_EQ(TheVariables::currentscene, "main");
  world.step(kFrame);  // GameSetup's first frame: a first run fills the store
  EXPECT_TRUE(store.has("VX_version"));
}

TEST_F(SceneFlowTest, EachOpenReplacesTheShownScreen) {
  run(1.1);
  struct Case {
    void (SceneController::*open)();
    const char* name;
    const char* tag;
  };
  const Case cases[] = {{&SceneController::PregameScene, "pregame", "Pregame"},
                        {&SceneController::GameScene, "game", "Game"},
                        {&SceneController::IntroScene, "intro", "Intro"},
                        {&SceneController::AuthorScene, "author", "Author"},
                        {&SceneController::MainScene, "main", "Main"}};
  // Loading the application scene has already opened the main menu, so that is the screen the
  // first case must replace.
  const char* previous = "Main";
  for (const Case& c : cases) {
    (switcher().*c.open)();
    world.step(kFrame);
    EXPECT_EQ(TheVariables::currentscene, c.name);
    EXPECT_EQ(world.find_all_with_tag(c.tag).size(), 1u) << c.name;
    if (std::string(previous) != c.tag) {
      EXPECT_EQ(world.find_with_tag(previous), nullptr) << c.name;
    }
    previous = c.tag;
  }
}

TEST_F(SceneFlowTest, ReturningOpensAFreshMainMenu) {
  run(1.1);
  // The reference turns false once its object is destroyed, which tells a rebuilt menu from one
  // that was merely hidden and shown again.
  ObjectRef first(world.find_with_tag("Main"));
  switcher().AuthorScene();
  world.step(kFrame);
  switcher().MainScene();
  world.step(kFrame);
  EXPECT_FALSE(first);
  ASSERT_NE(world.find_with_tag("Main"), nullptr);
}

TEST_F(SceneFlowTest, UnknownCurrentSceneClosesNothing) {
  run(1.1);
  // The screen to close is picked by this name, so a name that matches no screen leaves the main
  // menu open.
  TheVariables::currentscene = "nowhere";
  switcher().AuthorScene();
  world.step(kFrame);
  // The new screen opens beside the one shown.
  EXPECT_NE(world.find_with_tag("Main"), nullptr);
  EXPECT_NE(world.find_with_tag("Author"), nullptr);
}

TEST_F(SceneFlowTest, GoToMainPlaysItsClickAndSwitchesAfterPointFourSeconds) {
  run(1.1);
  switcher().AuthorScene();
  world.step(kFrame);
  Object& back = world.create("BackBtn", world.find_with_tag("Author"));
  auto& click = back.add<AudioSource>();
  auto& go = back.add<GoToMain>();
  go.managescenes = ObjectRef(world.find("SceneController"));
  go.LoadMain();
  EXPECT_TRUE(click.is_playing());
  // 0.38 s rounds to 23 frames and the later 0.04 s to 2, so the checks fall at about 0.383 s and
  // 0.417 s, either side of 0.4 s.
  run(0.38);
  EXPECT_EQ(TheVariables::currentscene, "author");
  run(0.04);
  EXPECT_EQ(TheVariables::currentscene, "main");
  EXPECT_EQ(world.find_with_tag("Author"), nullptr);
}

}  // namespace
}  // namespace vx
