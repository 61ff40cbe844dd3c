// The settings panel as the desktop program draws it: the program opens it
// from the main menu under a script and saves a picture, and the picture
// shows the rows where the panel's layout puts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/desktop/tests/image_checks.hpp"
#include "app/desktop/tests/offscreen_gl.hpp"
#include "app/desktop/tests/png_file.hpp"
#include "app/desktop/tests/program_runner.hpp"
#include "content/application.hpp"
#include "platform/memory_store.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"

namespace vx::desktop::testing {
namespace {

// Runs the program under small scripts that work the settings panel, then checks a saved picture
// or the program's output. For the picture, a second World in this process is brought to the same
// panel without drawing, and rect_of reads from it where the parts should be. Those rectangles
// serve directly as pixel positions because the window is opened at 1280 by 720, the size of the
// reference layout. The two presses on MusicDownBtn also make music the chosen row, which the
// picture must show.
const char* const kScript = R"(wait 1.3
press SettingsBtn
press MusicDownBtn
press MusicDownBtn
wait 0.5
)";

// The same steps headless, for the rectangles of the panel's parts.
Rect rect_of(World& world, const char* name) {
  Object* o = world.find(name);
  // A missing object gives an empty rectangle; one that is found must carry a Widget, since the
  // result of get is used at once.
  return o != nullptr ? o->get<Widget>()->rect() : Rect{};
}

TEST(DesktopSettings, ThePanelIsDrawnOverTheMainMenu) {
  const std::string dir = output_path("settings");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string script = dir + "/open.vxs";
  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(kScript, f);
    std::fclose(f);
  }
  const std::string shot = dir + "/settings.png";
  // At 60 frames a second the first wait ends near frame 78, and the last one lasts 30 frames
  // more. Frame 100 therefore falls inside the last wait, with the panel open and both presses
  // done.
  const ProgramResult run =
      run_program(offscreen_env(dir),
                  "--size 1280x720 --script '" + script + "' --screenshot-at 100:'" + shot + "'");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::printf("picture: %s\n", shot.c_str());
  const client::RgbaImage img = load_png(shot);
  ASSERT_EQ(img.width, 1280);

  reset_the_variables();
  MemoryStore store;
  World world(1);
  // Set before the application starts, so that this panel is laid out for a desktop where
  // fullscreen can be chosen.
  world.settings().fullscreen_available = true;
  start_application(world, store);
  // 80 steps are about 1.33 seconds, matching the script's first wait.
  for (int i = 0; i < 80; ++i) world.step(1.0 / 60);
  // The step after the tap lets the panel open. The music presses are not repeated, because only
  // rectangles are read from this world.
  tap_control(*world.find("SettingsBtn")->get<Button>());
  world.step(1.0 / 60);

  // "Back" in the game's orange; the chosen row (music) lighter than the
  // others; the music slider filled to 90 of 100.
  const Rect back = rect_of(world, "SettingsBackBtn");
  const Rgb orange{0.75f, 0.45f, 0.1f};
  EXPECT_LT(distance(mean(img, static_cast<int>(back.x) + 4, static_cast<int>(back.y) + 4,
                          static_cast<int>(back.x) + 30, static_cast<int>(back.y + back.h) - 4),
                     orange),
            0.15f);
  const Rect music = rect_of(world, "MusicRow");
  const Rect effects = rect_of(world, "EffectsRow");
  // A strip 6 pixels wide just inside the row's left end, kept 2 pixels off its edges.
  const auto left_end = [&](const Rect& r) {
    return mean(img, static_cast<int>(r.x) + 2, static_cast<int>(r.y) + 2,
                static_cast<int>(r.x) + 8, static_cast<int>(r.y + r.h) - 2);
  };
  EXPECT_GT(left_end(music).b, left_end(effects).b + 0.1f) << "the chosen row stands out";
  const Rect slider = rect_of(world, "MusicSlider");
  const int mid_y = static_cast<int>(slider.y + slider.h / 2);
  // The fill should end at 0.9 of the width. Samples stop at 0.8 and start again at 0.93, which
  // leaves the edge itself out: on a slider 200 wide the fill ends at 180, and the samples lie
  // below 160 and above 186.
  const Rgb filled = mean(img, static_cast<int>(slider.x) + 4, mid_y - 2,
                          static_cast<int>(slider.x + slider.w * 0.8f), mid_y + 2);
  const Rgb empty = mean(img, static_cast<int>(slider.x + slider.w * 0.93f), mid_y - 2,
                         static_cast<int>(slider.x + slider.w) - 2, mid_y + 2);
  EXPECT_LT(distance(filled, orange), 0.2f);
  EXPECT_GT(distance(empty, orange), 0.3f) << "90 of 100 leaves the end unfilled";
}

TEST(DesktopSettings, TheWindowFollowsTheFullscreenChoice) {
  const std::string dir = output_path("settings-fullscreen");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string script = dir + "/fullscreen.vxs";
  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The two frames after each press give the program time to act on the choice before the next
    // step or the end.
    std::fputs(
        "wait 1.3\npress SettingsBtn\npress FullscreenUpBtn\nframes 2\n"
        "press FullscreenDownBtn\nframes 2\n",
        f);
    std::fclose(f);
  }
  const ProgramResult run = run_program(offscreen_env(dir), "--script '" + script + "'");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::size_t on = run.output.find("window: fullscreen");
  ASSERT_NE(on, std::string::npos) << run.output;
  // The search starts at the fullscreen line, so a windowed line printed earlier, at the start for
  // instance, does not count.
  EXPECT_NE(run.output.find("window: windowed", on), std::string::npos) << run.output;
}

}  // namespace
}  // namespace vx::desktop::testing
