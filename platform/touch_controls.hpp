#pragma once
// The touch-controls overlay: on-screen thumbsticks found by name. A
// touch-area stick owns a region of the screen: it appears where a finger
// lands in it, reports direction and magnitude while the finger holds it, and
// is hidden when the finger lifts.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/ui.hpp"

namespace vx {

class Thumbstick {
 public:
  std::string name;
  Rect area;  // where a finger may grab it, reference coordinates
  Vec2 background_size{200, 200};
  bool touch_area = true;

  Vec2 direction() const { return direction_; }   // unit vector, x right, y up; zero when released
  float magnitude() const { return magnitude_; }  // 0 .. 1
  bool hidden() const { return hidden_; }
  Vec2 center() const { return center_; }
  void set_background_size(float width, float height) { background_size = {width, height}; }

  // Direct control (simulator, gamepad): holds the stick at `value`, whose
  // length clamped to 1 is the magnitude.
  void hold(Vec2 value);
  void release();

  // Finger tracking, in reference coordinates.
  void finger_down(int finger, Vec2 p);
  void finger_move(int finger, Vec2 p);
  void finger_up(int finger);
  int finger() const { return finger_; }

 private:
  Vec2 direction_{};
  float magnitude_ = 0;
  bool hidden_ = true;
  Vec2 center_{};
  int finger_ = -1;
};

class ThumbstickRef;

// The overlay registers itself with the world's UI system when it is added
// to an object, so that presses and the front ends reach it without
// looking for it.
class TouchControls : public Component {
 public:
  std::vector<Thumbstick> sticks;

  ThumbstickRef add_stick(std::string stick_name, Rect area);
  // The stick with that name; empty when there is none.
  ThumbstickRef thumbstick(std::string_view stick_name);
  // Whether p lies in the area of one of the sticks.
  bool covers(Vec2 p) const;
  // Offers a press to the sticks; true when one took it.
  bool finger_down(int finger, Vec2 p);
  void finger_move(int finger, Vec2 p);
  void finger_up(int finger);
  void release_all();

 protected:
  void attached() override;
};

// A handle to one stick of an overlay. It names the stick by its place in
// the overlay, not by its address, so it stays good when the overlay's list
// of sticks grows, and it reads as empty once the overlay's object is gone.
class ThumbstickRef {
 public:
  ThumbstickRef() = default;
  ThumbstickRef(std::nullptr_t) {}
  ThumbstickRef(TouchControls& overlay, std::size_t index);

  Thumbstick* get() const;
  Thumbstick* operator->() const { return get(); }
  Thumbstick& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const ThumbstickRef& a, const ThumbstickRef& b) {
    return a.get() == b.get();
  }

 private:
  Ref<TouchControls> overlay_;
  std::size_t index_ = 0;
};

}  // namespace vx
