/*
 * Turns button taps, key presses and slider drags into changes of the player settings and the
 * picture quality. All of them end in step(), which clamps the value, stores it, applies it where
 * needed and redraws the rows; a slider position is first converted into a number of steps. open()
 * comes before the first update(), since it records the battle status that update() compares with.
 * Both ways out go through close(), after which the panel may no longer exist.
 */
#include "frontend/settings_panel.hpp"

#include <algorithm>
#include <string>

#include "frontend/stick_tuning.hpp"
#include "platform/audio.hpp"
#include "platform/input.hpp"
#include "platform/object.hpp"
#include "platform/touch_controls.hpp"
#include "platform/world.hpp"
#include "quality/auto_quality_fps.hpp"
#include "state/settings_store.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

// Steps of the ranged rows, in whole units of what they count: volume in
// percent, dead zone in hundredths, sensitivity in tenths.
constexpr int rounded(float v) { return static_cast<int>(v >= 0 ? v + 0.5f : v - 0.5f); }

constexpr int kVolumeStep = 5;
constexpr int kDeadZoneStep = 5;
// Rounded rather than cut to int, so a float product just below a whole number does not lose a
// unit.
constexpr int kMinDeadZone = rounded(settings::kMinDeadZone * 100);
constexpr int kMaxDeadZone = rounded(settings::kMaxDeadZone * 100);
constexpr int kMinSensitivity = rounded(settings::kMinSensitivity * 10);
constexpr int kMaxSensitivity = rounded(settings::kMaxSensitivity * 10);

// "0.15" for 15 hundredths: a plain decimal number, two places.
std::string hundredths_text(int h) {
  // Pads to two digits, so 5 gives "0.05" and 150 gives "1.50"; h must not be negative, as a sign
  // would end up after the point.
  std::string cents = std::to_string(h % 100);
  if (cents.size() < 2) cents = "0" + cents;
  return std::to_string(h / 100) + "." + cents;
}

}  // namespace

const Operations& SettingsPanel::operations() const {
  static const Operations ops = Operations::of<SettingsPanel>(
      "SettingsPanel", {{"Back", &SettingsPanel::Back},
                        {"MusicDown", &SettingsPanel::MusicDown},
                        {"MusicUp", &SettingsPanel::MusicUp},
                        {"EffectsDown", &SettingsPanel::EffectsDown},
                        {"EffectsUp", &SettingsPanel::EffectsUp},
                        {"QualityDown", &SettingsPanel::QualityDown},
                        {"QualityUp", &SettingsPanel::QualityUp},
                        {"FullscreenFlip", &SettingsPanel::FullscreenFlip},
                        {"DeadZoneDown", &SettingsPanel::DeadZoneDown},
                        {"DeadZoneUp", &SettingsPanel::DeadZoneUp},
                        {"SensitivityDown", &SettingsPanel::SensitivityDown},
                        {"SensitivityUp", &SettingsPanel::SensitivityUp},
                        {"VibrationFlip", &SettingsPanel::VibrationFlip}});
  return ops;
}

bool SettingsPanel::offered(int row) {
  const PlayerSettings& s = world().settings();
  if (row == fullscreen) return s.fullscreen_available;
  if (row == vibration) return s.vibration_available;
  return true;
}

void SettingsPanel::open(ObjectRef cover, Ref<AudioSource> sound) {
  cover_ = cover;
  sound_ = sound;
  opened_with_status_ = TheVariables::status;
  // Counts the rows laid out so far, so rows after a hidden one move up: with the default sizes
  // and no fullscreen row, the dead zone row sits at 120 + 58 * 3 = 294 instead of 352.
  int shown = 0;
  for (int row = 0; row < kRowCount; ++row) {
    Object* o = rows[static_cast<std::size_t>(row)].get();
    if (o == nullptr) continue;
    o->set_active(offered(row));
    if (!offered(row)) continue;
    if (auto* w = o->get<Widget>()) {
      const Vec2 size = w->offset_max - w->offset_min;
      w->place({0.5f, 0}, size, {0, first_row_y + row_pitch * static_cast<float>(shown)});
    }
    ++shown;
  }
  // The box shrinks to the rows shown and stays centred.
  if (Object* first = rows[0].get())
    if (Object* box = first->parent())
      if (auto* w = box->get<Widget>()) {
        // Only the height changes: by default eight rows need 120 + 58 * 7 + 50 = 576, six need
        // 460.
        const float width = w->offset_max.x - w->offset_min.x;
        const float height =
            first_row_y + row_pitch * static_cast<float>(shown - 1) + bottom_margin;
        w->place({0.5f, 0.5f}, {width, height});
      }
  if (Object* c = cover_.get()) c->set_active(false);
  // The sticks let go: the shade takes every press while the panel is up.
  for (Object* o : world().objects())
    if (auto* overlay = o->get<TouchControls>()) overlay->release_all();
  drag_row_ = -1;
  select(music);
  show_values();
  click();
}

void SettingsPanel::Back() {
  // close() switches the panel off at once, so a second Back before the object is freed stops here
  // and does not click or show the cover again.
  if (!object().active_self()) return;
  click();
  // Fetched while the panel still exists, since close() may free it and cover_ with it.
  Object* cover = cover_.get();
  close();
  if (cover != nullptr) cover->set_active(true);
}

// Outside a frame (a tap from a test or a script between frames) the panel
// is freed at once: nothing of it may be touched after the destroy.
void SettingsPanel::close() {
  drag_row_ = -1;
  object().set_active(false);
  world().destroy(object());
}

void SettingsPanel::MusicDown() { step(music, -1); }
void SettingsPanel::MusicUp() { step(music, 1); }
void SettingsPanel::EffectsDown() { step(effects, -1); }
void SettingsPanel::EffectsUp() { step(effects, 1); }
void SettingsPanel::QualityDown() { step(quality, -1); }
void SettingsPanel::QualityUp() { step(quality, 1); }
void SettingsPanel::FullscreenFlip() { step(fullscreen, 1); }
void SettingsPanel::DeadZoneDown() { step(dead_zone, -1); }
void SettingsPanel::DeadZoneUp() { step(dead_zone, 1); }
void SettingsPanel::SensitivityDown() { step(sensitivity, -1); }
void SettingsPanel::SensitivityUp() { step(sensitivity, 1); }
void SettingsPanel::VibrationFlip() { step(vibration, 1); }

// Changes one row by one step. The value is clamped to its range, and if it stays the same nothing
// is stored or redrawn. The two switches flip whatever the direction, and the Back row does
// nothing.
void SettingsPanel::step(int row, int direction) {
  World& w = world();
  PlayerSettings& s = w.settings();
  switch (row) {
    case music:
    case effects: {
      int& volume = row == music ? s.music_volume : s.effects_volume;
      const int next = std::clamp(volume + direction * kVolumeStep, 0, PlayerSettings::kMaxVolume);
      if (next == volume) return;
      volume = next;
      if (row == music)
        settings::store_music_volume(w);
      else
        settings::store_effects_volume(w);
      break;
    }
    case quality: {
      // Choice 0 is "Auto", choice k the level k - 1.
      QualitySettings& q = w.quality();
      // With level 2 fixed the choice is 3; a step down makes it 2, which fixes level 1. From
      // choice 1 a step down reaches 0 and sets the automatic watchers going again.
      const int now = q.fixed() ? q.level() + 1 : 0;
      const int next = std::clamp(now + direction, 0, q.count());
      if (next == now) return;
      if (next == 0) {
        q.release_level();
        for (Object* o : w.objects())
          if (auto* watcher = o->get<Auto_Quality_FPS>()) watcher->watch_again();
      } else {
        q.fix_level(next - 1);
      }
      settings::store_quality(w);
      break;
    }
    case fullscreen:
      s.fullscreen = !s.fullscreen;
      settings::store_fullscreen(w);
      break;
    case vibration:
      s.vibration = !s.vibration;
      settings::store_vibration(w);
      break;
    case dead_zone: {
      // Counted in whole hundredths, so 0.15 becomes 15, then 20, then 0.2, and repeated steps
      // pile up no float error.
      const int now = rounded(s.stick_dead_zone * 100);
      const int next = std::clamp(now + direction * kDeadZoneStep, kMinDeadZone, kMaxDeadZone);
      if (next == now) return;
      s.stick_dead_zone = static_cast<float>(next) / 100;
      settings::store_dead_zone(w);
      apply_stick_settings(w);
      break;
    }
    case sensitivity: {
      const int now = rounded(s.shoot_sensitivity * 10);
      const int next = std::clamp(now + direction, kMinSensitivity, kMaxSensitivity);
      if (next == now) return;
      s.shoot_sensitivity = static_cast<float>(next) / 10;
      settings::store_sensitivity(w);
      apply_stick_settings(w);
      break;
    }
    default:
      return;
  }
  show_values();
}

// Moves a ranged row by repeating step(), so storing, applying and redrawing stay in one place.
// The fraction is clamped because a drag may run past either end.
void SettingsPanel::set_from_slider(int row, float fraction) {
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  PlayerSettings& s = world().settings();
  // The value the slider asks for, in steps of the row, and how many steps
  // that is away from the current one.
  int steps = 0;
  switch (row) {
    case music:
    case effects: {
      const int volume = row == music ? s.music_volume : s.effects_volume;
      // The position snaps to a multiple of kVolumeStep: with a maximum of 100 and a volume of 40,
      // a fraction of 0.63 gives 12.6, rounded to 13, so 65 is wanted, 5 steps away.
      steps =
          (rounded(fraction * PlayerSettings::kMaxVolume / kVolumeStep) * kVolumeStep - volume) /
          kVolumeStep;
      break;
    }
    case dead_zone: {
      const int wanted =
          kMinDeadZone +
          rounded(fraction * (kMaxDeadZone - kMinDeadZone) / kDeadZoneStep) * kDeadZoneStep;
      steps = (wanted - rounded(s.stick_dead_zone * 100)) / kDeadZoneStep;
      break;
    }
    case sensitivity: {
      const int wanted = kMinSensitivity + rounded(fraction * (kMaxSensitivity - kMinSensitivity));
      steps = wanted - rounded(s.shoot_sensitivity * 10);
      break;
    }
    default:
      return;
  }
  // A finger resting on the current value gives zero steps, so holding it does not store again
  // every frame.
  for (; steps > 0; --steps) step(row, 1);
  for (; steps < 0; ++steps) step(row, -1);
}

void SettingsPanel::update() {
  // The battle moved on under the panel (a resume from elsewhere): the
  // screen is no longer the one it opened over, so it goes, leaving the
  // popup as the battle controller set it.
  if (TheVariables::status != opened_with_status_) {
    close();
    return;
  }
  const Input& in = world().input();
  if (in.key_pressed(Key::Escape)) {
    Back();
    return;
  }
  if (in.key_pressed(Key::Up)) move_selection(-1);
  if (in.key_pressed(Key::Down)) move_selection(1);
  if (in.key_pressed(Key::Left)) step(selected_, -1);
  if (in.key_pressed(Key::Right)) step(selected_, 1);
  if (in.key_pressed(Key::Return)) {
    if (selected_ == back) {
      Back();
      return;
    }
    if (selected_ == fullscreen || selected_ == vibration) step(selected_, 1);
  }

  // A finger (or the mouse) pressed on a slider sets it and drags it.
  for (int f = 0; f < Input::kMaxFingers; ++f) {
    const Input::Finger& finger = in.finger(f);
    // One finger drags at a time: while drag_row_ is set, other presses on sliders are ignored.
    // The finger that takes a slider goes on to the lines below, so its first frame already sets
    // the value.
    if (finger.pressed && drag_row_ < 0)
      for (int row = 0; row < kRowCount; ++row) {
        Slider* slider = sliders[static_cast<std::size_t>(row)].get();
        if (slider != nullptr && slider->visible() && slider->rect().contains(finger.position)) {
          drag_row_ = row;
          drag_finger_ = f;
          select(row);
        }
      }
    if (f != drag_finger_ || drag_row_ < 0) continue;
    if (Slider* slider = sliders[static_cast<std::size_t>(drag_row_)].get()) {
      const Rect r = slider->rect();
      // A finger at x 275 on a slider that starts at 200 and is 300 wide gives 0.25; a slider
      // without width gives 0 instead of a division by zero.
      set_from_slider(drag_row_, r.w > 0 ? (finger.position.x - r.x) / r.w : 0);
    }
    // Let go only after the value was set, so the position in the frame the finger lifts still
    // counts.
    if (!finger.down) drag_row_ = -1;
  }
}

void SettingsPanel::select(int row) {
  selected_ = row;
  for (int r = 0; r < kRowCount; ++r)
    if (Object* o = rows[static_cast<std::size_t>(r)].get())
      if (auto* background = o->get<Image>())
        background->color = r == selected_ ? selected_color : row_color;
}

void SettingsPanel::move_selection(int direction) {
  // Skips rows the device lacks, so down from quality goes to the dead zone when there is no
  // fullscreen. It stops at both ends without wrapping and then leaves the selection alone.
  for (int row = selected_ + direction; row >= 0 && row < kRowCount; row += direction)
    if (offered(row)) {
      select(row);
      return;
    }
}

void SettingsPanel::show_values() {
  World& w = world();
  const PlayerSettings& s = w.settings();
  const auto show = [&](int row, const std::string& text, float slider_value) {
    if (Text* t = values[static_cast<std::size_t>(row)].get()) t->text = text;
    if (Slider* sl = sliders[static_cast<std::size_t>(row)].get()) sl->set_value(slider_value);
  };
  show(music, std::to_string(s.music_volume), static_cast<float>(s.music_volume));
  show(effects, std::to_string(s.effects_volume), static_cast<float>(s.effects_volume));
  show(quality, settings::quality_choice(w), 0);
  show(fullscreen, s.fullscreen ? "On" : "Off", 0);
  const int dz = rounded(s.stick_dead_zone * 100);
  show(dead_zone, hundredths_text(dz), static_cast<float>(dz) / 100);
  const int sens = rounded(s.shoot_sensitivity * 10);
  // sens counts tenths, so it is multiplied by 10 for the hundredths text: 15 shows as "1.50"
  // while the slider gets 1.5.
  show(sensitivity, hundredths_text(sens * 10), static_cast<float>(sens) / 10);
  show(vibration, s.vibration ? "On" : "Off", 0);
}

void SettingsPanel::click() {
  if (AudioSource* sound = sound_.get()) sound->play();
}

}  // namespace vx
