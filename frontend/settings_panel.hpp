#pragma once
// The settings panel: music and effects volume, picture quality, fullscreen
// (where the device has it), stick dead zone, shooting stick sensitivity,
// vibration on hits (where the device has it) and "Back". A copy of its
// template opens over the main menu or over the paused battle's popup, which
// it hides while it is shown and shows again when "Back" removes the copy;
// it never touches the battle status.
//
// Every change is applied at once (the mixer and the desktop shell read the
// player settings each frame, the quality ladder and the thumbsticks are set
// here) and stored at once under the setting's own key.
//
// Rows are chosen with the arrow keys (up and down), changed with left and
// right, Return flips a switch or runs "Back", Escape closes. A press or a
// drag on a slider sets its value; the buttons beside each row step it.

#include <array>
#include <string>

#include "platform/audio.hpp"
#include "platform/behaviour.hpp"
#include "platform/ref.hpp"
#include "platform/ui.hpp"

namespace vx {

class SettingsPanel : public Behaviour {
 public:
  enum Row { music, effects, quality, fullscreen, dead_zone, sensitivity, vibration, back };
  static constexpr int kRowCount = back + 1;

  // Wired by the panel's template.
  std::array<ObjectRef, kRowCount> rows;       // each row's object, its background the highlight
  std::array<Ref<Text>, kRowCount> values;     // the value shown on each row (none on "Back")
  std::array<Ref<Slider>, kRowCount> sliders;  // the sliders of the four ranged rows
  Color row_color{0.1f, 0.13f, 0.2f, 0.9f};
  Color selected_color{0.25f, 0.34f, 0.52f, 0.95f};
  // Where the offered rows are stacked, in the coordinates of the box that
  // holds them: a row the device does not offer leaves no gap, and the box
  // ends `bottom_margin` below the last row's centre.
  float first_row_y = 120;
  float row_pitch = 58;
  float bottom_margin = 50;

  void update() override;
  const Operations& operations() const override;

  int selected() const { return selected_; }

  // Shows the copy with the current values; `cover` is hidden until "Back".
  // The click plays on `sound`, which outlives the copy.
  void open(ObjectRef cover, Ref<AudioSource> sound);
  void Back();
  void MusicDown();
  void MusicUp();
  void EffectsDown();
  void EffectsUp();
  void QualityDown();
  void QualityUp();
  void FullscreenFlip();
  void DeadZoneDown();
  void DeadZoneUp();
  void SensitivityDown();
  void SensitivityUp();
  void VibrationFlip();

 private:
  bool offered(int row);
  void step(int row, int direction);
  void set_from_slider(int row, float fraction);
  void select(int row);
  void move_selection(int direction);
  void show_values();
  void click();
  void close();

  ObjectRef cover_;
  Ref<AudioSource> sound_;
  std::string opened_with_status_;
  int selected_ = music;
  int drag_row_ = -1;  // the slider a finger holds, or -1
  int drag_finger_ = -1;
};

}  // namespace vx
