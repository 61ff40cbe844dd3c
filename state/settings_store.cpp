/*
 * Moves the player's settings between the store and the world's live settings. Loading treats each
 * key on its own: a value must be present, of the right type and acceptable, or the live setting
 * keeps what it had, so one damaged key does not cost the others. Each storing function writes a
 * single setting under the key that loading reads, taking the value from the world, so the live
 * setting has to be changed first.
 */
#include "state/settings_store.hpp"

#include <optional>

#include "platform/log.hpp"
#include "platform/store.hpp"
#include "platform/world.hpp"
#include "state/list_codec.hpp"

namespace vx::settings {
namespace {

const char* type_name(StoreType type) {
  switch (type) {
    case StoreType::int_value:
      return "an int";
    case StoreType::float_value:
      return "a float";
    case StoreType::string_value:
      return "a string";
    case StoreType::none:
      break;
  }
  return "nothing";
}

void refuse(const std::string& key, const std::string& why) {
  log::warning("store: " + key + " " + why + "; the default is used");
}

// Whether the key holds a value of the wanted type; a value of another type
// is said in the log, a missing key is not.
bool typed(const Store& store, const std::string& key, StoreType wanted) {
  if (!store.has(key)) return false;
  const StoreType type = store.type_of(key);
  if (type == wanted) return true;
  refuse(key, std::string("holds ") + type_name(type) + ", not " + type_name(wanted));
  return false;
}

// Both bounds are allowed. A value outside them is refused, not clamped: with bounds 0 and 1, a
// stored 2 gives nothing and the caller leaves its setting alone.
std::optional<int> stored_int(const Store& store, const std::string& key, int low, int high) {
  if (!typed(store, key, StoreType::int_value)) return std::nullopt;
  const int v = store.get_int(key);
  if (v >= low && v <= high) return v;
  refuse(key, "holds " + std::to_string(v) + ", outside " + std::to_string(low) + " to " +
                  std::to_string(high));
  return std::nullopt;
}

// Works as stored_int does; the message goes through format_float so that it reads the same in
// every locale.
std::optional<float> stored_float(const Store& store, const std::string& key, float low,
                                  float high) {
  if (!typed(store, key, StoreType::float_value)) return std::nullopt;
  const float v = store.get_float(key);
  if (v >= low && v <= high) return v;  // a NaN fails both comparisons
  refuse(key, "holds " + format_float(v) + ", outside " + format_float(low) + " to " +
                  format_float(high));
  return std::nullopt;
}

}  // namespace

void load(World& world) {
  const Store& store = world.store();
  PlayerSettings& s = world.settings();
  if (auto v = stored_int(store, kMusicVolumeKey, 0, PlayerSettings::kMaxVolume))
    s.music_volume = *v;
  if (auto v = stored_int(store, kEffectsVolumeKey, 0, PlayerSettings::kMaxVolume))
    s.effects_volume = *v;
  // Switches are kept as ints, and only 0 and 1 pass the range check, so a stored 2 is refused and
  // does not count as on.
  if (auto v = stored_int(store, kFullscreenKey, 0, 1)) s.fullscreen = *v == 1;
  if (auto v = stored_int(store, kVibrationKey, 0, 1)) s.vibration = *v == 1;
  if (auto v = stored_float(store, kDeadZoneKey, kMinDeadZone, kMaxDeadZone))
    s.stick_dead_zone = *v;
  if (auto v = stored_float(store, kSensitivityKey, kMinSensitivity, kMaxSensitivity))
    s.shoot_sensitivity = *v;
  if (typed(store, kQualityKey, StoreType::string_value)) {
    const std::string name = store.get_string(kQualityKey);
    QualitySettings& q = world.quality();
    const int level = q.level_named(name);
    // The automatic name is accepted without a warning even though it matches no level. A level
    // that is already fixed before loading wins over the stored one, which is then passed over
    // silently.
    if (name != kAutoQuality && level < 0)
      refuse(kQualityKey, "names no quality level (\"" + name + "\")");
    else if (level >= 0 && !q.fixed())
      q.fix_level(level);
  }
}

void store_music_volume(World& world) {
  world.store().set_int(kMusicVolumeKey, world.settings().music_volume);
}

void store_effects_volume(World& world) {
  world.store().set_int(kEffectsVolumeKey, world.settings().effects_volume);
}

// Writes the choice and not the level in force: while no level is fixed the automatic name is
// stored, so a level in use at the moment is not pinned by the next load.
void store_quality(World& world) { world.store().set_string(kQualityKey, quality_choice(world)); }

void store_fullscreen(World& world) {
  world.store().set_int(kFullscreenKey, world.settings().fullscreen ? 1 : 0);
}

void store_dead_zone(World& world) {
  world.store().set_float(kDeadZoneKey, world.settings().stick_dead_zone);
}

void store_sensitivity(World& world) {
  world.store().set_float(kSensitivityKey, world.settings().shoot_sensitivity);
}

void store_vibration(World& world) {
  world.store().set_int(kVibrationKey, world.settings().vibration ? 1 : 0);
}

// The name is copied into the returned string, in the same spelling that load looks up.
std::string quality_choice(World& world) {
  const QualitySettings& q = world.quality();
  return q.fixed() ? q.current().name : std::string(kAutoQuality);
}

}  // namespace vx::settings
