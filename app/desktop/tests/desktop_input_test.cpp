// SDL's events as the game's input.
#include <gtest/gtest.h>

#include "app/desktop/input_mapper.hpp"
#include "battle/game_controller.hpp"
#include "platform/object.hpp"
#include "platform/touch_controls.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"

namespace vx::desktop {
namespace {

// Hands SDL events made by hand to an InputMapper and reads the result from the World's input,
// with no window involved. Keys, mouse and touches go through the small helpers, and the
// PointerSpace tells the mapper how window positions relate to the game's reference layout. What
// the mapper returns is the part meant for the window, such as fullscreen or a screenshot; the
// rest shows up as axes, buttons, keys and fingers. Where controls react to a press, the world has
// to be stepped before they can be checked.
class DesktopInput : public ::testing::Test {
 protected:
  DesktopInput() {
    // A window of 640 x 360 pixels: half the reference layout.
    space.fit = client::LayoutFit::fit(640, 360);
    // The same size as given to fit above, so that both describe one window.
    space.drawable_w = 640;
    space.drawable_h = 360;
  }
  // The focus test writes the game's static status, which would otherwise carry over into the next
  // test.
  ~DesktopInput() override { reset_the_variables(); }

  // The event starts zeroed and gets only the key code and modifiers, so the mapper has to
  // recognise keys by these and not by scancode.
  FrontAction key(SDL_Keycode code, bool down, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    return mapper.handle(e, space);
  }
  void mouse(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    mapper.handle(e, space);
  }
  // SDL gives touch positions as fractions of the window from 0 to 1, unlike the mouse's pixels.
  void finger(SDL_FingerID id, Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    mapper.handle(e, space);
  }

  // Declared before the mapper, which is built from it; members are made in this order and
  // destroyed in reverse.
  World world{1};
  InputMapper mapper{world};
  PointerSpace space;
};

TEST_F(DesktopInput, KeysDriveTheAxesAndTheFrontEnd) {
  EXPECT_EQ(key(SDLK_LEFT, true), FrontAction::none);
  EXPECT_EQ(world.input().axis_raw("Horizontal"), -1);
  key(SDLK_LEFT, false);
  key(SDLK_w, true);
  EXPECT_EQ(world.input().axis_raw("Vertical"), 1);
  key(SDLK_LCTRL, true);
  EXPECT_TRUE(world.input().button("Fire1"));
  EXPECT_EQ(key(SDLK_F11, true), FrontAction::toggle_fullscreen);
  // Return with Alt held counts as F11 does; the other keys here are sent without modifiers.
  EXPECT_EQ(key(SDLK_RETURN, true, KMOD_LALT), FrontAction::toggle_fullscreen);
  EXPECT_EQ(key(SDLK_F12, true), FrontAction::screenshot);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(mapper.handle(quit, space), FrontAction::quit);
}

// A script's keys take the keyboard's way: the front end's keys act on the
// window and stay out of the game, the others reach the game.
TEST_F(DesktopInput, ScriptKeysAreHandledAsTheKeyboardsAre) {
  EXPECT_EQ(mapper.script_key(Key::F12, true), FrontAction::screenshot);
  // Only the press acts. If the release did too, one stroke of a key would act twice.
  EXPECT_EQ(mapper.script_key(Key::F12, false), FrontAction::none);
  EXPECT_EQ(mapper.script_key(Key::F11, true), FrontAction::toggle_fullscreen);
  EXPECT_FALSE(world.input().key(Key::F12));
  EXPECT_FALSE(world.input().key(Key::F11));
  // Going by number up to Count takes in keys added to the enum later. Each is let go again before
  // the next, so none is left held.
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    const auto key = static_cast<Key>(k);
    if (key == Key::F11 || key == Key::F12) continue;
    EXPECT_EQ(mapper.script_key(key, true), FrontAction::none) << k;
    EXPECT_TRUE(world.input().key(key)) << k;
    mapper.script_key(key, false);
    EXPECT_FALSE(world.input().key(key)) << k;
  }
}

TEST_F(DesktopInput, TheMouseIsOneFingerAndFiresOutsideTheSticks) {
  Object& overlay = world.create("TouchControls");
  auto& sticks = overlay.add<TouchControls>();
  // The sticks own the lower part of each half here; above them is free.
  sticks.add_stick("LeftThumbStick", {0, 360, 640, 360});
  // Together the two areas cover the reference layout from y 360 down to 720, with x 640 as the
  // border between them.
  sticks.add_stick("RightThumbStick", {640, 360, 640, 360});

  mouse(320, 50, true);  // reference (640, 100): no stick, no control
  EXPECT_TRUE(world.input().button("Fire1"));
  EXPECT_TRUE(world.input().pointer_down());
  EXPECT_EQ(world.input().pointer_position(), (Vec2{640, 100}));
  mouse(320, 50, false);
  EXPECT_FALSE(world.input().button("Fire1"));

  mouse(100, 300, true);  // reference (200, 600): the left stick's area
  EXPECT_FALSE(world.input().button("Fire1"));
  // The press is still seen as a pointer press; it only does not fire.
  EXPECT_TRUE(world.input().pointer_pressed());
  world.step(1.0 / 60);  // the UI hands the press to the overlay
  EXPECT_FALSE(sticks.thumbstick("LeftThumbStick")->hidden());
  mouse(100, 300, false);
  // The release also reaches the stick only through a step, so without this one it would still be
  // showing.
  world.step(1.0 / 60);
  EXPECT_TRUE(sticks.thumbstick("LeftThumbStick")->hidden());
}

TEST_F(DesktopInput, TouchesAreFingersAfterTheMouse) {
  // SDL's ids can be any numbers. The mapper gives out its own from 1 upwards, in the order of the
  // touches.
  finger(77, SDL_FINGERDOWN, 0.25f, 0.5f);
  finger(99, SDL_FINGERDOWN, 0.75f, 0.5f);
  EXPECT_TRUE(world.input().finger(1).down);
  // 0.25 of 640 is 160 pixels and 0.5 of 360 is 180, and the layout is twice the window: (320,
  // 360).
  EXPECT_EQ(world.input().finger(1).position, (Vec2{320, 360}));
  EXPECT_TRUE(world.input().finger(2).down);
  EXPECT_EQ(world.input().finger(2).position, (Vec2{960, 360}));
  EXPECT_FALSE(world.input().pointer_down()) << "finger 0 stays the mouse's";
  finger(77, SDL_FINGERUP, 0.25f, 0.5f);
  EXPECT_FALSE(world.input().finger(1).down);
  EXPECT_TRUE(world.input().finger(1).released);
  // The touch with id 99 still holds number 2, so the new one has to take the freed number 1.
  finger(55, SDL_FINGERDOWN, 0.1f, 0.1f);
  EXPECT_TRUE(world.input().finger(1).down) << "a lifted finger's number is free again";
}

TEST_F(DesktopInput, LosingTheFocusPausesOnlyABattleInPlay) {
  world.create("GameController").add<GameController>();  // a battle is on
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // Held down before the focus goes, because the release would then go to another window and never
  // arrive here.
  key(SDLK_UP, true);
  TheVariables::status = "Playing";
  mapper.handle(lost, space);
  EXPECT_EQ(TheVariables::status, "Pausing");
  EXPECT_FALSE(world.input().key(Key::Up)) << "held keys are let go";
  // None of these is a battle in play, so the same event has to leave each status as it was.
  for (const char* other : {"NotStarted", "Paused", "PlayerDead", "GameOver"}) {
    TheVariables::status = other;
    mapper.handle(lost, space);
    EXPECT_EQ(TheVariables::status, other);
  }
}

}  // namespace
}  // namespace vx::desktop
