// What the player set on the settings panel is in the store file and is
// what the next start of the game applies.
#include <gtest/gtest.h>

#include <string>

#include "app/store/sqlite_store.hpp"
#include "content/application.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"
#include "tests/app/store_files.hpp"

namespace vx {
namespace {

constexpr double kFrame = 1.0 / 60.0;

std::unique_ptr<SqliteStore> open_file(const std::string& path) {
  SqliteStore::Opened opened = SqliteStore::open(path);
  EXPECT_EQ(opened.failure, SqliteStore::Failure::none) << opened.reason;
  return std::move(opened.store);
}

void run(World& world, double seconds) {
  // Rounds to whole frames: 1.1 seconds give 66 steps and 0.1 gives 6. The 0.5 keeps a product
  // that lands just under a whole number from losing a frame.
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world.step(kFrame);
}

// A missing control or a refused tap ends only this helper, not the calling test, so the name in
// the message tells which step failed.
void tap(World& world, const char* name) {
  Object* o = world.find(name);
  ASSERT_NE(o, nullptr) << name;
  ASSERT_TRUE(tap_control(*o->get<Button>())) << name;
}

TEST(SettingsRestart, TheNextStartAppliesWhatThePanelStored) {
  testing::TempDir dir;
  const std::string path = dir.file("vantorix.db");
  {
    reset_the_variables();
    auto store = open_file(path);
    World world(1);
    start_application(world, *store);
    run(world, 1.1);
    tap(world, "SettingsBtn");
    for (int i = 0; i < 4; ++i) tap(world, "EffectsDownBtn");
    tap(world, "QualityUpBtn");
    tap(world, "QualityUpBtn");
    tap(world, "QualityUpBtn");
    tap(world, "DeadZoneUpBtn");
    tap(world, "SensitivityUpBtn");
    tap(world, "SettingsBackBtn");
    run(world, 0.1);
  }
  // The first world and store are destroyed with their block and the static record is reset, so
  // what the second world shows can reach it only through the file.
  reset_the_variables();
  auto store = open_file(path);
  World world(1);
  start_application(world, *store);
  run(world, 1.1);
  EXPECT_EQ(world.settings().effects_volume, 80);
  EXPECT_EQ(world.settings().gain(AudioGroup::effects), 0.8f);
  // No music button was tapped, so this shows that the effects change stayed in its own group.
  EXPECT_EQ(world.settings().music_volume, 100);
  EXPECT_TRUE(world.quality().fixed());
  EXPECT_EQ(world.quality().current().name, "High");
  EXPECT_EQ(world.settings().stick_dead_zone, 0.15f);
  EXPECT_EQ(world.settings().shoot_sensitivity, 1.1f);
}

}  // namespace
}  // namespace vx
