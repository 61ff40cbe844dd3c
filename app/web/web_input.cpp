/*
 * Turns the browser's keyboard, mouse, touch and gamepad state into calls on a client::FrontInput.
 * The constructor registers the free functions below with the object itself as their user data,
 * self() turns that pointer back into the object, and the destructor clears the registrations.
 * Mouse and touch positions pass through to_reference, which relies on the sizes last given to
 * set_canvas. Gamepads have no callback here: poll_gamepad samples them and compares the buttons
 * with those of the previous poll.
 */
#include "app/web/web_input.hpp"

#include <emscripten/html5.h>

#include <cstring>
#include <optional>

#include "app/client/ui_renderer.hpp"

namespace vx::web {
namespace {

struct KeyCode {
  const char* code;
  Key key;
};
// The codes name a key's place on the keyboard, not the letter it types, so the W, A, S and D
// cluster keeps its shape on other layouts.
constexpr KeyCode kKeys[] = {
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"KeyW", Key::W},
    {"KeyA", Key::A},
    {"KeyS", Key::S},
    {"KeyD", Key::D},
    {"Space", Key::Space},
    {"Escape", Key::Escape},
    {"ControlLeft", Key::LeftControl},
    {"Enter", Key::Return},
};

std::optional<Key> game_key(const char* code) {
  for (const KeyCode& k : kKeys)
    if (std::strcmp(k.code, code) == 0) return k.key;
  return std::nullopt;
}

// The standard mapping's buttons, by index, and the HUD control each is.
struct PadButton {
  int index;
  client::GamepadButton button;
};
constexpr PadButton kPadButtons[] = {
    {0, client::GamepadButton::a},
    {1, client::GamepadButton::b},
    {2, client::GamepadButton::x},
    {3, client::GamepadButton::y},
    {4, client::GamepadButton::left_shoulder},
    {5, client::GamepadButton::right_shoulder},
    {8, client::GamepadButton::back},
    {9, client::GamepadButton::start},
    {12, client::GamepadButton::dpad_up},
    {13, client::GamepadButton::dpad_down},
};
// Kept out of the table above because it is read as an analogue value and passed on with the
// sticks, not as a press.
constexpr int kRightTrigger = 7;

WebInput& self(void* data) { return *static_cast<WebInput*>(data); }

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void* data) {
  const std::optional<Key> key = game_key(e->code);
  if (!key) return EM_FALSE;  // the browser's own keys stay the browser's
  // A held key sends repeated keydowns. They are dropped here but still claimed, so the browser
  // does not act on them either.
  if (type == EMSCRIPTEN_EVENT_KEYDOWN && e->repeat) return EM_TRUE;
  // Comes before the key is passed on: the handler set by WebApp makes the autopilot let go, and
  // the person's press must land after that release.
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) self(data).person_acts();
  self(data).front().key(*key, type == EMSCRIPTEN_EVENT_KEYDOWN);
  return EM_TRUE;
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* data) {
  WebInput& in = self(data);
  const Vec2 p = in.to_reference(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    in.front().mouse_move(p);
  } else if (e->button == 0) {
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) in.person_acts();
    in.front().mouse_button(p, type == EMSCRIPTEN_EVENT_MOUSEDOWN);
  }
  return EM_TRUE;
}

EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* data) {
  WebInput& in = self(data);
  // A cancel lets go of all input at once, without going through the event's list of fingers.
  if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
    in.front().release_everything();
    return EM_TRUE;
  }
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART) in.person_acts();
  using Phase = client::FrontInput::TouchPhase;
  // Cancel has already returned above, so the type left over for up is touchend.
  const Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Phase::down
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Phase::move
                                                           : Phase::up;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that did not change. Without this test, a second finger's
    // touchstart would send down again for the first one still resting on the canvas.
    if (!t.isChanged) continue;
    in.front().touch(
        t.identifier,
        in.to_reference(static_cast<double>(t.targetX), static_cast<double>(t.targetY)), phase);
  }
  return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void* data) {
  self(data).front().focus_lost();
  return EM_FALSE;
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
  // Only hiding the page matters; becoming visible again changes nothing here.
  if (e->hidden) self(data).front().focus_lost();
  return EM_FALSE;
}

}  // namespace

// The browser side keeps a bare pointer to this object, so it must stay at one address until the
// destructor runs. The selector is kept as a pointer too, not copied, and must outlive the object.
WebInput::WebInput(World& world, const char* canvas) : front_(world), canvas_(canvas) {
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, this, EM_TRUE, on_key);
  emscripten_set_keyup_callback(window, this, EM_TRUE, on_key);
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, on_mouse);
  // Listens on the window, unlike mousedown, so that a button released outside the canvas still
  // ends its press.
  emscripten_set_mouseup_callback(window, this, EM_TRUE, on_mouse);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, on_mouse);
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, on_touch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, on_touch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, on_touch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, on_touch);
  emscripten_set_blur_callback(window, this, EM_TRUE, on_blur);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, on_visibility);
}

// A null callback removes the registration for the same target and event; one left behind would
// call into a destroyed object.
WebInput::~WebInput() {
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(window, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(canvas_, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(window, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(canvas_, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchstart_callback(canvas_, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(canvas_, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(canvas_, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(canvas_, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(window, nullptr, EM_TRUE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
}

void WebInput::set_canvas(double css_width, double css_height, int width, int height) {
  // A size of zero or less becomes 1 because to_reference divides by it.
  css_w_ = css_width > 0 ? css_width : 1;
  css_h_ = css_height > 0 ? css_height : 1;
  width_ = width;
  height_ = height;
}

// Scales CSS pixels to drawable pixels, then hands the point to the layout fit. On a canvas 800
// CSS pixels and 1600 drawable pixels wide, x 100 goes in as 200.
Vec2 WebInput::to_reference(double css_x, double css_y) const {
  const client::LayoutFit fit = client::LayoutFit::fit(width_, height_);
  return fit.to_reference(
      {static_cast<float>(css_x * width_ / css_w_), static_cast<float>(css_y * height_ / css_h_)});
}

void WebInput::poll_gamepad() {
  EmscriptenGamepadEvent pad{};
  bool connected = false;
  if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
    const int count = emscripten_get_num_gamepads();
    // Stops at the first connected pad with the standard mapping; the button and axis numbers used
    // below hold only for that mapping.
    for (int i = 0; i < count && !connected; ++i)
      connected = emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS &&
                  pad.connected && std::strcmp(pad.mapping, "standard") == 0;
  }
  if (!connected) {
    // Tells the front end once, on the poll where the pad disappears, not on each poll without
    // one.
    if (pad_connected_) front_.gamepad_lost();
    pad_connected_ = false;
    return;
  }
  pad_connected_ = true;
  // An axis the pad does not have reads as 0, a centred stick.
  auto axis = [&](int i) { return i < pad.numAxes ? static_cast<float>(pad.axis[i]) : 0.0f; };
  const float trigger =
      kRightTrigger < pad.numButtons ? static_cast<float>(pad.analogButton[kRightTrigger]) : 0;
  // The browser's y axes point down; the game's point up.
  front_.gamepad_sticks({axis(0), -axis(1)}, {axis(2), -axis(3)}, trigger);
  for (const PadButton& b : kPadButtons) {
    const bool down = b.index < pad.numButtons && pad.digitalButton[b.index];
    // Only the change from up to down is sent, so a button held for 30 polls counts as one press.
    if (down && !pad_buttons_[b.index]) front_.gamepad_button(b.button);
    pad_buttons_[b.index] = down;
  }
}

}  // namespace vx::web
