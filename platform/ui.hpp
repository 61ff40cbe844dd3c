#pragma once
// UI widgets on scene objects, laid out in the 1280 x 720 reference layout
// (x right, y down) with anchors, so that any window or phone screen fits by
// scaling. A widget's rectangle is relative to the nearest ancestor widget,
// or to the whole screen.
//
// Controls are bound to operations of behaviours by name; a tap (press and
// release over the same control) runs them. Presses that hit no control go
// to the touch-controls overlay.

#include <string>
#include <string_view>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace vx {

class World;
class Behaviour;
class TouchControls;

inline constexpr float kReferenceWidth = 1280;
inline constexpr float kReferenceHeight = 720;

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

class Widget : public Component {
 public:
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 offset_min{-50, -15};
  Vec2 offset_max{50, 15};

  // A box of `size` whose centre sits `offset` from the anchor point.
  Widget& place(Vec2 anchor, Vec2 size, Vec2 offset = {});
  // Fills the parent rectangle, inset by `margin`.
  Widget& stretch(float margin = 0);
  // The rectangle in reference coordinates.
  Rect rect() const;
  // Active in the hierarchy and enabled.
  bool visible() const;
};

class Text : public Widget {
 public:
  enum class Align { left, center, right };
  std::string text;
  float font_size = 24;
  Color color{1, 1, 1, 1};
  Align align = Align::center;
  bool bold = false;
};

class Image : public Widget {
 public:
  enum class Fill { none, horizontal, vertical, radial };
  std::string sprite;  // resource name; empty draws a plain rectangle
  Color color{1, 1, 1, 1};
  Fill fill = Fill::none;
  float fill_amount = 1;
};

class Slider : public Widget {
 public:
  float min_value = 0;
  float max_value = 100;
  float value = 100;
  Color background{0.2f, 0.2f, 0.2f, 0.8f};
  Color fill_color{0.2f, 0.85f, 0.3f, 1};
  void set_value(float v);
  float normalized() const;
};

// An operation of a behaviour on a target object, written "Class.operation".
struct UiAction {
  ObjectRef target;
  std::string class_name;
  std::string operation;
  bool run() const;
  std::string label() const { return class_name + "." + operation; }
};

// The tints of a control in each of its states.
struct ColorBlock {
  Color normal{1, 1, 1, 1};
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color selected{0.96f, 0.96f, 0.96f, 1};
  Color disabled{0.6f, 0.6f, 0.6f, 0.5f};
  float multiplier = 1;
  float fade_duration = 0.1f;
};

class Button : public Widget {
 public:
  bool interactable = true;
  Color normal_color{1, 1, 1, 1};
  Color highlighted_color{0.96f, 0.96f, 0.96f, 1};
  Color pressed_color{0.78f, 0.78f, 0.78f, 1};
  Color selected_color{0.96f, 0.96f, 0.96f, 1};
  Color disabled_color{0.6f, 0.6f, 0.6f, 0.5f};
  float color_multiplier = 1;
  float fade_duration = 0.1f;
  std::vector<UiAction> on_click;

  ColorBlock colors() const;
  void set_colors(const ColorBlock& block);

  Button& bind(Object& target, std::string class_name, std::string operation);
  // What a tap does: runs the bound operations when interactable.
  bool click();
  bool bound_to(std::string_view label) const;
};

class Toggle : public Widget {
 public:
  bool interactable = true;
  bool is_on = false;
  std::vector<UiAction> on_value_changed;

  Toggle& bind(Object& target, std::string class_name, std::string operation);
  // A tap flips the toggle, then runs the bound operations.
  bool click();
  bool bound_to(std::string_view label) const;
};

// Routes the frame's presses to controls and to the touch overlay.
class UiSystem {
 public:
  explicit UiSystem(World& world) : world_(world) {}
  void deliver_input();
  // The topmost active, interactable control under p (a Button or Toggle).
  Widget* control_at(Vec2 p) const;

  // The touch-controls overlay registers itself here when it is made; the
  // latest one is the overlay. Presses that no control takes go to it, and
  // front ends reach the thumbsticks through it.
  void register_overlay(TouchControls& overlay);
  // The overlay while its object is active, otherwise null.
  TouchControls* overlay() const;

 private:
  World& world_;
  Ref<TouchControls> overlay_;
  // What each finger's press went to: a control (tapped when the finger
  // lifts over it) or the overlay whose stick took it (told of every move
  // and of the lift, without looking it up again each frame).
  struct Capture {
    ObjectRef control;
    Ref<TouchControls> overlay;
  };
  Capture captures_[5];
};

// Whether a control (Button or Toggle) can be tapped now.
bool control_tappable(const Widget& widget);
// Taps a Button or Toggle; false when it is not tappable.
bool tap_control(Widget& widget);

}  // namespace vx
