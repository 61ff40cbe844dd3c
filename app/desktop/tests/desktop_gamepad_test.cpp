// A gamepad in a real battle, played through SDL's virtual joystick: the
// sticks as the two thumbsticks, the buttons as the HUD's controls, START
// over the large map, and a gamepad that goes away.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/desktop/input_mapper.hpp"
#include "platform/behaviour.hpp"
#include "platform/touch_controls.hpp"
#include "platform/ui.hpp"
#include "tests/battle/real_battle.hpp"

namespace vx::desktop {
namespace {

// Bound to a control beside its own operations: counts the control's taps.
class PressCounter : public Behaviour {
 public:
  int presses = 0;
  void Pressed() { ++presses; }
  const Operations& operations() const override {
    static const Operations ops =
        Operations::of<PressCounter>("PressCounter", {{"Pressed", &PressCounter::Pressed}});
    return ops;
  }
};

class DesktopGamepad : public test::RealBattle {
 protected:
  DesktopGamepad() : RealBattle(3) {}

  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    sdl_ready_ = SDL_Init(SDL_INIT_GAMECONTROLLER) == 0;
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

  void SetUp() override {
    ASSERT_TRUE(sdl_ready_) << SDL_GetError();
    RealBattle::SetUp();
    ASSERT_EQ(TheVariables::status, "Playing");
    space.fit = client::LayoutFit::fit(1280, 720);
    space.drawable_w = 1280;
    space.drawable_h = 720;
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    pump();
  }
  void TearDown() override {
    if (joystick != nullptr) disconnect();
    world.input().set_fire_source(false);
  }

  void disconnect() {
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    pump();
  }
  // The gamepad's events of this moment, to the mapper.
  void pump() {
    SDL_Event e;
    SDL_PumpEvents();
    while (SDL_PollEvent(&e) != 0) mapper.handle(e, space);
  }
  void stick(SDL_GameControllerAxis x_axis, float x, float y) {
    SDL_JoystickSetVirtualAxis(joystick, x_axis, static_cast<Sint16>(x * 32767));
    // SDL's y axes point down.
    SDL_JoystickSetVirtualAxis(joystick, x_axis + 1, static_cast<Sint16>(-y * 32767));
    pump();
  }
  void press(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick, button, SDL_PRESSED);
    pump();
    SDL_JoystickSetVirtualButton(joystick, button, SDL_RELEASED);
    pump();
  }
  // One frame of the desktop's loop: events, the sticks, the world's step.
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      pump();
      mapper.poll_gamepad();
      world.step(1.0 / 60.0);
    }
  }
  Thumbstick& thumbstick(const char* name) {
    return *world.find("TouchControls")->get<TouchControls>()->thumbstick(name);
  }
  // A counter on every button of the battle screen, by the button's name.
  std::map<std::string, PressCounter*> count_presses() {
    std::map<std::string, PressCounter*> counters;
    std::vector<Object*> objects = world.objects();
    for (Object* o : objects)
      if (auto* b = o->get<Button>()) {
        PressCounter& c = o->add<PressCounter>();
        b->bind(*o, "PressCounter", "Pressed");
        counters[o->name] = &c;
      }
    return counters;
  }
  static std::vector<std::string> pressed(const std::map<std::string, PressCounter*>& counters) {
    std::vector<std::string> names;
    for (const auto& [name, c] : counters)
      for (int i = 0; i < c->presses; ++i) names.push_back(name);
    return names;
  }
  bool map_shown() { return world.find("LargeMap") != nullptr; }

  static bool sdl_ready_;
  InputMapper mapper{world};
  PointerSpace space;
  SDL_Joystick* joystick = nullptr;
};

bool DesktopGamepad::sdl_ready_ = false;

TEST_F(DesktopGamepad, TheSticksAreTheThumbsticksBeyondADeadZone) {
  for (const char* side : {"R", "L"}) {
    TheVariables::shotside = side;
    const bool right = std::string(side) == "R";
    Thumbstick& move = thumbstick(right ? "LeftThumbStick" : "RightThumbStick");
    Thumbstick& shoot = thumbstick(right ? "RightThumbStick" : "LeftThumbStick");
    // Within the dead zone a stick is let alone.
    stick(SDL_CONTROLLER_AXIS_LEFTX, 0.1f, 0.1f);
    stick(SDL_CONTROLLER_AXIS_RIGHTX, -0.12f, 0.1f);
    frame();
    EXPECT_TRUE(move.hidden()) << side;
    EXPECT_TRUE(shoot.hidden()) << side;
    // Beyond it the left stick moves and the right one aims, each its own way.
    stick(SDL_CONTROLLER_AXIS_LEFTX, 0, 0.8f);
    stick(SDL_CONTROLLER_AXIS_RIGHTX, -0.6f, 0);
    frame();
    EXPECT_FALSE(move.hidden()) << side;
    EXPECT_NEAR(move.direction().y, 1, 1e-3) << side;
    EXPECT_NEAR(move.magnitude(), 0.8f, 1e-3) << side;
    EXPECT_FALSE(shoot.hidden()) << side;
    EXPECT_NEAR(shoot.direction().x, -1, 1e-3) << side;
    EXPECT_NEAR(shoot.magnitude(), 0.6f, 1e-3) << side;
    // Back into the dead zone, both let go.
    stick(SDL_CONTROLLER_AXIS_LEFTX, 0.05f, 0);
    stick(SDL_CONTROLLER_AXIS_RIGHTX, 0, 0.05f);
    frame();
    EXPECT_TRUE(move.hidden()) << side;
    EXPECT_TRUE(shoot.hidden()) << side;
  }
  // The movement stick walks the trooper (right-handed: the left thumbstick).
  TheVariables::shotside = "R";
  const Vec3 before = world.find_with_tag("Player")->position();
  stick(SDL_CONTROLLER_AXIS_LEFTX, 0, 1);
  frame(60);
  EXPECT_GT(distance(world.find_with_tag("Player")->position(), before), 1.0f);
}

TEST_F(DesktopGamepad, TheButtonsAreTheHudsControls) {
  struct Case {
    SDL_GameControllerButton button;
    const char* control;
  };
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_A, "ActionsRightJumpBtn"},
                        {SDL_CONTROLLER_BUTTON_B, "ActionsRightRollBtn"},
                        {SDL_CONTROLLER_BUTTON_X, "HealthBtn"},
                        {SDL_CONTROLLER_BUTTON_Y, "ShieldBtn"},
                        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "SpeedBtn"},
                        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "LaserBtn"},
                        {SDL_CONTROLLER_BUTTON_DPAD_UP, "RocketBtn"},
                        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "GhostBtn"},
                        {SDL_CONTROLLER_BUTTON_BACK, "CameraBtn"},
                        {SDL_CONTROLLER_BUTTON_START, "PauseBtn"}};
  auto counters = count_presses();
  for (const Case& c : cases) {
    for (auto& [name, counter] : counters) counter->presses = 0;
    press(c.button);
    EXPECT_EQ(pressed(counters), std::vector<std::string>{c.control})
        << SDL_GameControllerGetStringForButton(c.button);
  }
  EXPECT_EQ(TheVariables::status, "Pausing") << "START was the pause button";
  frame();
  EXPECT_EQ(TheVariables::status, "Paused");
  press(SDL_CONTROLLER_BUTTON_START);
  frame();
  EXPECT_EQ(TheVariables::status, "Playing") << "START resumes a paused battle";
}

// The large map freezes the battle and covers its controls. START closes it
// and never pauses under it; no other button reaches through it.
TEST_F(DesktopGamepad, StartOverTheLargeMapClosesTheMapFirst) {
  tap("LargeMapBtn");
  ASSERT_TRUE(map_shown());
  ASSERT_EQ(world.time_scale(), 0);
  auto counters = count_presses();
  for (SDL_GameControllerButton b :
       {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP,
        SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_BACK})
    press(b);
  EXPECT_TRUE(pressed(counters).empty()) << pressed(counters).front();
  EXPECT_EQ(TheVariables::livecamera, 2);

  press(SDL_CONTROLLER_BUTTON_START);
  frame();
  EXPECT_FALSE(map_shown());
  EXPECT_EQ(TheVariables::status, "Playing");
  EXPECT_EQ(world.time_scale(), 1);

  // A battle paused while the map is open (the window lost the focus): the
  // first START closes the map and the battle stays paused; the next resumes.
  tap("LargeMapBtn");
  ASSERT_TRUE(map_shown());
  TheVariables::status = "Pausing";
  frame();
  ASSERT_EQ(TheVariables::status, "Paused");
  press(SDL_CONTROLLER_BUTTON_START);
  frame(3);
  EXPECT_FALSE(map_shown());
  EXPECT_EQ(TheVariables::status, "Paused");
  EXPECT_EQ(world.time_scale(), 0);
  press(SDL_CONTROLLER_BUTTON_START);
  frame();
  EXPECT_EQ(TheVariables::status, "Playing");
  EXPECT_EQ(world.time_scale(), 1);
}

TEST_F(DesktopGamepad, ADisconnectReleasesBothSticksAndTheTrigger) {
  stick(SDL_CONTROLLER_AXIS_LEFTX, 0.7f, 0.7f);
  stick(SDL_CONTROLLER_AXIS_RIGHTX, 0, 1);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  frame();
  ASSERT_FALSE(thumbstick("LeftThumbStick").hidden());
  ASSERT_FALSE(thumbstick("RightThumbStick").hidden());
  ASSERT_TRUE(world.input().button("Fire1"));
  disconnect();
  frame();
  EXPECT_TRUE(thumbstick("LeftThumbStick").hidden());
  EXPECT_TRUE(thumbstick("RightThumbStick").hidden());
  EXPECT_EQ(thumbstick("LeftThumbStick").magnitude(), 0);
  EXPECT_FALSE(world.input().button("Fire1"));
  // The trooper stands still once the gamepad is gone.
  const Vec3 at = world.find_with_tag("Player")->position();
  frame(30);
  EXPECT_LT(distance(world.find_with_tag("Player")->position(), at), 0.01f);
}

}  // namespace
}  // namespace vx::desktop
