#pragma once
// The player's settings in the persistent store, one key each beside the
// game's own. A key is written only when the player changes its value, so a
// player who never opens the settings panel has none of them; a missing key
// means the default. A stored value of the wrong type or out of range is
// said in the log and the default is used instead.

#include <string>

namespace vx {

class World;

namespace settings {

inline constexpr const char* kMusicVolumeKey = "VX_musicvolume";
inline constexpr const char* kEffectsVolumeKey = "VX_effectsvolume";
inline constexpr const char* kQualityKey = "VX_quality";
inline constexpr const char* kFullscreenKey = "VX_fullscreen";
inline constexpr const char* kDeadZoneKey = "VX_deadzone";
inline constexpr const char* kSensitivityKey = "VX_shootsensitivity";
inline constexpr const char* kVibrationKey = "VX_vibration";

// "Auto": the frame-rate watcher picks the level.
inline constexpr const char* kAutoQuality = "Auto";

inline constexpr float kMinDeadZone = 0.05f;
inline constexpr float kMaxDeadZone = 0.4f;
inline constexpr float kMinSensitivity = 0.5f;
inline constexpr float kMaxSensitivity = 2.0f;

// Reads every stored setting into the world's player settings and quality
// ladder. A level fixed already (on the command line) stays for the run.
void load(World& world);

// Write one value each, as the panel changes it.
void store_music_volume(World& world);
void store_effects_volume(World& world);
void store_quality(World& world);
void store_fullscreen(World& world);
void store_dead_zone(World& world);
void store_sensitivity(World& world);
void store_vibration(World& world);

// "Auto" when the watcher picks the level, else the fixed level's name.
std::string quality_choice(World& world);

}  // namespace settings
}  // namespace vx
