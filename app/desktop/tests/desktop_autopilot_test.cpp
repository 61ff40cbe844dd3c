// Which of a person's events take the controls back from the autopilot.
#include <gtest/gtest.h>

#include "app/desktop/autopilot_handover.hpp"

namespace vx::desktop {
namespace {

TEST(DesktopAutopilot, AKeyAPressOrAPushTakesTheControlsBack) {
  struct Case {
    Uint32 type;
    // Used by the axis rows alone: 3000 is about 9% of full deflection (32767), -20000 about 61%,
    // and negative so that a threshold compared without taking the magnitude fails.
    Sint16 axis_value;
    bool takes_over;
    const char* what;
  };
  const Case cases[] = {
      {SDL_KEYDOWN, 0, true, "a key pressed"},
      {SDL_KEYUP, 0, false, "a key let go"},
      {SDL_MOUSEBUTTONDOWN, 0, true, "a click"},
      {SDL_MOUSEMOTION, 0, false, "the mouse moved"},
      {SDL_FINGERDOWN, 0, true, "a touch"},
      {SDL_CONTROLLERBUTTONDOWN, 0, true, "a gamepad button"},
      {SDL_CONTROLLERAXISMOTION, 3000, false, "a resting stick's drift"},
      {SDL_CONTROLLERAXISMOTION, -20000, true, "a stick pushed"},
      {SDL_WINDOWEVENT, 0, false, "the window resized"},
  };
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = c.type;
    // SDL_Event is a union, so the axis value is written only when the type makes caxis the member
    // in use.
    if (c.type == SDL_CONTROLLERAXISMOTION) e.caxis.value = c.axis_value;
    EXPECT_EQ(person_takes_over(e), c.takes_over) << c.what;
  }
}

}  // namespace
}  // namespace vx::desktop
