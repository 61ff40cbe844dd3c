// The player's settings in the store: loaded at every start, bad values set
// aside for the defaults with a line in the log, nothing written on load.
#include "state/settings_store.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/memory_store.hpp"
#include "platform/world.hpp"
#include "tests/state/store_test_support.hpp"

namespace vx {
namespace {

using testing::LogCapture;

TEST(SettingsStore, StoredValuesAreLoaded) {
  MemoryStore store;
  // Zero is a real stored volume and must not be taken for a missing value.
  store.set_int(settings::kMusicVolumeKey, 0);
  store.set_int(settings::kEffectsVolumeKey, 35);
  store.set_string(settings::kQualityKey, "Ultra");
  store.set_int(settings::kFullscreenKey, 1);
  // This value and the sensitivity below sit on a limit of their ranges, 0.05 to 0.4 and 0.5 to 2,
  // so these limits themselves are accepted.
  store.set_float(settings::kDeadZoneKey, 0.4f);
  store.set_float(settings::kSensitivityKey, 0.5f);
  store.set_int(settings::kVibrationKey, 0);
  World world;
  world.set_store(&store);
  LogCapture log;
  settings::load(world);
  const PlayerSettings& s = world.settings();
  EXPECT_EQ(s.music_volume, 0);
  EXPECT_EQ(s.gain(AudioGroup::music), 0);
  EXPECT_EQ(s.effects_volume, 35);
  // Quality ends up in the world's quality object, not in PlayerSettings; a stored name both picks
  // the level and fixes it.
  EXPECT_TRUE(world.quality().fixed());
  EXPECT_EQ(world.quality().level(), 3);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_EQ(s.stick_dead_zone, 0.4f);
  EXPECT_EQ(s.shoot_sensitivity, 0.5f);
  EXPECT_FALSE(s.vibration);
  EXPECT_EQ(log.count(LogLevel::warning), 0u);
}

TEST(SettingsStore, BadStoredValuesFallBackToTheDefaultsWithALogLine) {
  struct Case {
    const char* what;
    // Each row picks its own setter because the stored type is tested too: 1.0f for vibration is
    // refused although the int 1 would be in range.
    std::function<void(Store&)> store_bad;
    const char* key;
    const char* said;
  };
  const Case cases[] = {
      {"volume above 100", [](Store& s) { s.set_int(settings::kMusicVolumeKey, 150); },
       settings::kMusicVolumeKey, "outside 0 to 100"},
      {"negative volume", [](Store& s) { s.set_int(settings::kEffectsVolumeKey, -5); },
       settings::kEffectsVolumeKey, "outside 0 to 100"},
      {"volume as a string", [](Store& s) { s.set_string(settings::kMusicVolumeKey, "loud"); },
       settings::kMusicVolumeKey, "holds a string, not an int"},
      {"dead zone too wide", [](Store& s) { s.set_float(settings::kDeadZoneKey, 0.9f); },
       settings::kDeadZoneKey, "outside 0.05 to 0.4"},
      {"dead zone as an int", [](Store& s) { s.set_int(settings::kDeadZoneKey, 0); },
       settings::kDeadZoneKey, "holds an int, not a float"},
      {"sensitivity not a number",
       [](Store& s) {
         // NaN compares false with both limits, so a test for "below the low or above the high
         // limit" alone would let it through.
         s.set_float(settings::kSensitivityKey, std::numeric_limits<float>::quiet_NaN());
       },
       settings::kSensitivityKey, "outside 0.5 to 2"},
      {"fullscreen 2", [](Store& s) { s.set_int(settings::kFullscreenKey, 2); },
       settings::kFullscreenKey, "outside 0 to 1"},
      {"vibration as a float", [](Store& s) { s.set_float(settings::kVibrationKey, 1.0f); },
       settings::kVibrationKey, "holds a float, not an int"},
      {"no such quality level", [](Store& s) { s.set_string(settings::kQualityKey, "Shiny"); },
       settings::kQualityKey, "names no quality level"},
      {"quality as an int", [](Store& s) { s.set_int(settings::kQualityKey, 2); },
       settings::kQualityKey, "holds an int, not a string"},
  };
  // Taken from a default-constructed object, so the expectations follow if a default changes.
  const PlayerSettings defaults;
  for (const Case& c : cases) {
    MemoryStore store;
    c.store_bad(store);
    World world;
    world.set_store(&store);
    // Read before the load, so the test need not assume which level a new world starts at.
    const int level_before = world.quality().level();
    LogCapture log;
    settings::load(world);
    const PlayerSettings& s = world.settings();
    // Every setting is compared in each row, not just the bad one: one refused value must leave
    // the others at their defaults too.
    EXPECT_EQ(s.music_volume, defaults.music_volume) << c.what;
    EXPECT_EQ(s.effects_volume, defaults.effects_volume) << c.what;
    EXPECT_EQ(s.fullscreen, defaults.fullscreen) << c.what;
    EXPECT_EQ(s.vibration, defaults.vibration) << c.what;
    EXPECT_EQ(s.stick_dead_zone, defaults.stick_dead_zone) << c.what;
    EXPECT_EQ(s.shoot_sensitivity, defaults.shoot_sensitivity) << c.what;
    EXPECT_FALSE(world.quality().fixed()) << c.what;
    EXPECT_EQ(world.quality().level(), level_before) << c.what;
    // The key, the reason and the fallback must stand in the same log line; has() does not combine
    // parts from separate lines.
    EXPECT_TRUE(log.has(LogLevel::warning, {c.key, c.said, "the default is used"})) << c.what;
  }
}

TEST(SettingsStore, LoadingWritesNothingAndALevelFixedForTheRunStays) {
  MemoryStore store;
  store.set_string(settings::kQualityKey, "Low");
  World world;
  world.set_store(&store);
  // The level has to be fixed before the load for this check to mean anything: the stored "Low"
  // then finds a fixed level and must leave it at 2.
  world.quality().fix_level(2);  // as the command line does
  settings::load(world);
  EXPECT_EQ(world.quality().level(), 2);
  // Comparing the whole key list shows that the load did not fill in defaults for the settings
  // that are missing.
  EXPECT_EQ(store.keys(), std::vector<std::string>{settings::kQualityKey});
}

}  // namespace
}  // namespace vx
