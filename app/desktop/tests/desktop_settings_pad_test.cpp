// A gamepad on the settings panel: the D-pad walks the rows, the shoulders
// step a value, A presses Return, B closes the panel.
#include <gtest/gtest.h>

#include "app/client/front_input.hpp"
#include "content/application.hpp"
#include "frontend/settings_panel.hpp"
#include "platform/memory_store.hpp"
#include "platform/object.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"

namespace vx::desktop {
namespace {

using client::GamepadButton;

class DesktopSettingsPad : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_the_variables();
    // The test walks to the fullscreen row and switches it, so the setting is made available
    // before the application starts and the panel opens.
    world.settings().fullscreen_available = true;
    start_application(world, store);
    for (int i = 0; i < 70; ++i) world.step(1.0 / 60);
    tap_control(*world.find("SettingsBtn")->get<Button>());
    world.step(1.0 / 60);
  }
  void press(GamepadButton b) {
    input.gamepad_button(b);
    world.step(1.0 / 60);
  }
  // Looked up anew on each call, since closing the panel removes it and a kept pointer would
  // dangle.
  SettingsPanel* panel() {
    Object* o = world.find("SettingsPanel");
    return o != nullptr ? o->get<SettingsPanel>() : nullptr;
  }

  World world{1};
  MemoryStore store;
  client::FrontInput input{world};
};

TEST_F(DesktopSettingsPad, ThePadWalksAndChangesTheRowsAndClosesThePanel) {
  ASSERT_NE(panel(), nullptr);
  // No row has been chosen yet, so this also shows that the panel opens on the music volume.
  press(GamepadButton::left_shoulder);
  EXPECT_EQ(world.settings().music_volume, 95);
  press(GamepadButton::dpad_down);
  press(GamepadButton::dpad_down);
  press(GamepadButton::dpad_down);
  // Three rows below the music volume.
  EXPECT_EQ(panel()->selected(), SettingsPanel::fullscreen);
  press(GamepadButton::a);
  EXPECT_TRUE(world.settings().fullscreen);
  // One row up from fullscreen is the quality level, which the right shoulder then steps.
  press(GamepadButton::dpad_up);
  press(GamepadButton::right_shoulder);
  EXPECT_EQ(world.quality().current().name, "Low");
  press(GamepadButton::x);  // no meaning on the panel: nothing happens
  ASSERT_NE(panel(), nullptr);
  press(GamepadButton::b);
  EXPECT_EQ(panel(), nullptr);
}

}  // namespace
}  // namespace vx::desktop
