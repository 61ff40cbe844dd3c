/*
 * Lays out widgets, runs the operations bound to buttons and toggles, and routes fingers to them
 * or to the thumbstick overlay. A press is captured by the control under it or, failing that, by a
 * stick; the capture decides where that finger's later moves and release go. Bindings hold an
 * object handle plus class and operation names, which are looked up only when the control is
 * clicked.
 */
#include "platform/ui.hpp"

#include <algorithm>

#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/touch_controls.hpp"
#include "platform/world.hpp"

namespace vx {

// Both anchors share one point, so the size does not depend on the parent. Size {200, 100} with
// offset {10, 0} gives offsets {-90, -50} and {110, 50}, centred on the anchor plus the offset.
Widget& Widget::place(Vec2 anchor, Vec2 size, Vec2 offset) {
  anchor_min = anchor_max = anchor;
  offset_min = {offset.x - size.x / 2, offset.y - size.y / 2};
  offset_max = {offset.x + size.x / 2, offset.y + size.y / 2};
  return *this;
}

Widget& Widget::stretch(float margin) {
  anchor_min = {0, 0};
  anchor_max = {1, 1};
  offset_min = {margin, margin};
  offset_max = {-margin, -margin};
  return *this;
}

// Resolved recursively against the nearest ancestor that has a widget, passing over objects
// without one; with none, the reference screen is the parent. A stretch(10) widget in a parent 400
// wide at x = 0 spans 10 to 390. Offsets that cross give a zero size, not a negative one.
Rect Widget::rect() const {
  Rect parent{0, 0, kReferenceWidth, kReferenceHeight};
  for (Object* p = object().parent(); p != nullptr; p = p->parent()) {
    if (Widget* w = p->get<Widget>()) {
      parent = w->rect();
      break;
    }
  }
  float x0 = parent.x + anchor_min.x * parent.w + offset_min.x;
  float y0 = parent.y + anchor_min.y * parent.h + offset_min.y;
  float x1 = parent.x + anchor_max.x * parent.w + offset_max.x;
  float y1 = parent.y + anchor_max.y * parent.h + offset_max.y;
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Widget::visible() const { return enabled && object().active_in_hierarchy(); }

void Slider::set_value(float v) { value = std::clamp(v, min_value, max_value); }

float Slider::normalized() const {
  // An empty range would otherwise divide by zero.
  if (max_value <= min_value) return 0;
  return (value - min_value) / (max_value - min_value);
}

// Runs the operation on the first behaviour whose class name matches and returns what that call
// reports. A target that is gone or lacks the behaviour is logged and gives false.
bool UiAction::run() const {
  Object* target_object = target.get();
  if (target_object == nullptr) {
    log::warning("control bound to " + label() + " whose object is gone");
    return false;
  }
  std::vector<Behaviour*> behaviours;
  target_object->get_all<Behaviour>(behaviours);
  for (Behaviour* b : behaviours)
    if (b->class_name() == class_name) return b->call(operation);
  log::warning("control bound to " + label() + ": no such behaviour on " + target_object->name);
  return false;
}

ColorBlock Button::colors() const {
  return {normal_color,   highlighted_color, pressed_color, selected_color,
          disabled_color, color_multiplier,  fade_duration};
}

void Button::set_colors(const ColorBlock& block) {
  normal_color = block.normal;
  highlighted_color = block.highlighted;
  pressed_color = block.pressed;
  selected_color = block.selected;
  disabled_color = block.disabled;
  color_multiplier = block.multiplier;
  fade_duration = block.fade_duration;
}

Button& Button::bind(Object& target, std::string cls, std::string op) {
  on_click.push_back({ObjectRef(target), std::move(cls), std::move(op)});
  return *this;
}

// True means the click was accepted; the results of the bound actions are not passed on.
bool Button::click() {
  if (!interactable || !visible()) return false;
  // Copy first: an operation may replace this screen.
  std::vector<UiAction> actions = on_click;
  for (const UiAction& a : actions) a.run();
  return true;
}

bool Button::bound_to(std::string_view label) const {
  return std::any_of(on_click.begin(), on_click.end(),
                     [&](const UiAction& a) { return a.label() == label; });
}

Toggle& Toggle::bind(Object& target, std::string cls, std::string op) {
  on_value_changed.push_back({ObjectRef(target), std::move(cls), std::move(op)});
  return *this;
}

bool Toggle::click() {
  if (!interactable || !visible()) return false;
  // Flipped before the actions run, so that they see the new state. The list is copied because an
  // action may destroy this toggle.
  is_on = !is_on;
  std::vector<UiAction> actions = on_value_changed;
  for (const UiAction& a : actions) a.run();
  return true;
}

bool Toggle::bound_to(std::string_view label) const {
  return std::any_of(on_value_changed.begin(), on_value_changed.end(),
                     [&](const UiAction& a) { return a.label() == label; });
}

bool control_tappable(const Widget& widget) {
  if (!widget.visible()) return false;
  if (auto* b = dynamic_cast<const Button*>(&widget)) return b->interactable;
  if (auto* t = dynamic_cast<const Toggle*>(&widget)) return t->interactable;
  return false;
}

bool tap_control(Widget& widget) {
  if (auto* b = dynamic_cast<Button*>(&widget)) return b->click();
  if (auto* t = dynamic_cast<Toggle*>(&widget)) return t->click();
  return false;
}

// Controls that cannot be tapped are passed over, so a disabled button does not shield an enabled
// one beneath it.
Widget* UiSystem::control_at(Vec2 p) const {
  Widget* hit = nullptr;
  // Later objects draw on top, so the last match wins.
  for (Object* o : world_.objects()) {
    if (!o->active_in_hierarchy()) continue;
    for (const auto& c : o->components()) {
      auto* w = dynamic_cast<Widget*>(c.get());
      if (w != nullptr && (dynamic_cast<Button*>(w) || dynamic_cast<Toggle*>(w)) &&
          control_tappable(*w) && w->rect().contains(p))
        hit = w;
    }
  }
  return hit;
}

void UiSystem::register_overlay(TouchControls& overlay) { overlay_ = Ref<TouchControls>(overlay); }

TouchControls* UiSystem::overlay() const {
  TouchControls* tc = overlay_.get();
  return tc != nullptr && tc->object().active_in_hierarchy() ? tc : nullptr;
}

// For each finger the order is press, stick tracking, release, so a press and its release arriving
// in the same frame are both handled.
void UiSystem::deliver_input() {
  const Input& input = world_.input();
  for (int i = 0; i < Input::kMaxFingers; ++i) {
    const Input::Finger& f = input.finger(i);
    Capture& cap = captures_[i];
    if (f.pressed) {
      // A new press drops whatever this finger still held.
      cap = {};
      // Controls come before sticks: a button lying over a stick's area takes the press.
      if (Widget* w = control_at(f.position)) {
        cap.control = ObjectRef(w->object());
      } else if (TouchControls* tc = overlay(); tc != nullptr && tc->finger_down(i, f.position)) {
        cap.overlay = Ref<TouchControls>(tc);
      }
    }
    // Also runs in the frame of the press, right after the stick took the finger. Once the finger
    // is no longer down, the stick is released and the capture ends.
    if (TouchControls* tc = cap.overlay.get()) {
      if (f.down) {
        tc->finger_move(i, f.position);
      } else {
        tc->finger_up(i);
        cap.overlay.reset();
      }
    }
    // A tap counts only if the finger lifts over the object it pressed, so sliding off cancels it.
    // The capture is cleared before tap_control(), whose actions may change the scene.
    if (f.released && cap.control) {
      Object* o = cap.control.get();
      cap.control.reset();
      if (Widget* w = control_at(f.position); w != nullptr && &w->object() == o) tap_control(*w);
    }
  }
}

}  // namespace vx
