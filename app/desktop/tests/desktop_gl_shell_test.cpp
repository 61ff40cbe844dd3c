// The desktop shell's own services, seen from outside the real program: the
// about screen's links, a quality level chosen on the command line, and the
// front end's keys pressed by a script.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/desktop/tests/offscreen_gl.hpp"
#include "app/desktop/tests/png_file.hpp"
#include "app/desktop/tests/program_runner.hpp"

namespace vx::desktop::testing {
namespace {

std::string fresh_dir(const std::string& name) {
  std::string dir = output_path(name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DesktopShell, TheAboutScreensLinksOpenThroughXdgOpen) {
  std::string dir = fresh_dir("about-links");
  // An xdg-open of our own, first on the PATH: it notes how many arguments
  // it got and each of them on a line.
  std::filesystem::create_directories(dir + "/bin");
  const std::string opened = dir + "/opened.txt";
  write_file(
      dir + "/bin/xdg-open",
      "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } >> '" + opened + "'\n");
  std::filesystem::permissions(dir + "/bin/xdg-open", std::filesystem::perms::owner_all);
  const std::string script = write_file(dir + "/about.vxs",
                                        "wait 2.5\n"
                                        "press AboutBtn\n"
                                        "wait 1\n"
                                        "expect currentscene == \"author\"\n"
                                        "press WebsiteBtn\n"
                                        "wait 0.5\n"
                                        "press SupportBtn\n"
                                        "wait 0.5\n");
  ProgramResult r = run_program(offscreen_env(dir) + " PATH='" + dir + "/bin':\"$PATH\"",
                                "--script '" + script + "'");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  std::string calls;
  for (int i = 0; i < 100; ++i) {  // the last opener may still be writing
    calls = read_file(opened);
    if (calls.find("subject") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(calls,
            "1\nhttps://vantorix.example.org\n"
            "1\nmailto:support@vantorix.example.org?subject=Vantorix%20support\n")
      << r.output;
}

// The application scene comes up one second in; the line comes with it.
TEST(DesktopShell, AQualityLevelGivenOnTheCommandLineHoldsForTheRun) {
  std::string dir = fresh_dir("fixed-quality");
  const std::string line = "the frame-rate watcher stands down";
  ProgramResult fixed = run_program(offscreen_env(dir), "--quality 2 --frames 90");
  ASSERT_EQ(fixed.exit_code, 0) << fixed.output;
  EXPECT_NE(fixed.output.find("Quality level (2) chosen for this run: " + line), std::string::npos)
      << fixed.output;
  ProgramResult adaptive = run_program(offscreen_env(dir), "--frames 90");
  ASSERT_EQ(adaptive.exit_code, 0) << adaptive.output;
  EXPECT_EQ(adaptive.output.find(line), std::string::npos) << adaptive.output;
}

// F12 saves the frame into the data directory and F11 switches the window
// to fullscreen and back, from a script as from the keyboard.
TEST(DesktopShell, AScriptsF12AndF11ReachTheFrontEnd) {
  std::string dir = fresh_dir("script-keys");
  const std::string script = write_file(dir + "/keys.vxs",
                                        "wait 1.5\n"
                                        "key F12\n"
                                        "wait 0.5\n"
                                        "key F11\n"
                                        "wait 0.5\n"
                                        "key F11\n"
                                        "wait 0.5\n");
  ProgramResult r = run_program(offscreen_env(dir), "--script '" + script + "'");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  std::vector<std::string> shots;
  for (const auto& entry : std::filesystem::directory_iterator(dir + "/vantorix"))
    if (entry.path().extension() == ".png") shots.push_back(entry.path().string());
  ASSERT_EQ(shots.size(), 1u) << r.output;
  EXPECT_NE(r.output.find("screenshot saved: " + shots[0]), std::string::npos) << r.output;
  client::RgbaImage img = load_png(shots[0]);
  EXPECT_EQ(img.width, 1280);
  EXPECT_EQ(img.height, 720);
  const std::size_t fullscreen = r.output.find("window: fullscreen");
  ASSERT_NE(fullscreen, std::string::npos) << r.output;
  EXPECT_NE(r.output.find("window: windowed", fullscreen), std::string::npos) << r.output;
}

}  // namespace
}  // namespace vx::desktop::testing
