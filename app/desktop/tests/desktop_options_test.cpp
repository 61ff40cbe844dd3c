/*
 * Checks how command-line arguments become the desktop options and how a drawable's size is held
 * to the OpenGL limit. parse_options takes the arguments and an error string: a result that tests
 * true carries the values, and a refusal leaves its reason in the string. The tests go from values
 * and defaults to refused input, then to the edges where a limit still accepts.
 */
#include <gtest/gtest.h>

#include "app/desktop/options.hpp"
#include "app/desktop/window.hpp"

namespace vx::desktop {
namespace {

TEST(DesktopOptions, ValuesAreRead) {
  std::string error;
  auto o = parse_options({"--store", "s.db", "--seed", "42", "--size", "800x600", "--fullscreen",
                          "--script", "a.vxs", "--frames", "90", "--screenshot", "x.png"},
                         error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->store, "s.db");
  EXPECT_EQ(o->seed, 42u);
  EXPECT_TRUE(o->seed_given);
  EXPECT_EQ(o->width, 800);
  EXPECT_EQ(o->height, 600);
  EXPECT_TRUE(o->fullscreen);
  EXPECT_EQ(o->script, "a.vxs");
  EXPECT_EQ(o->frames, 90);
  EXPECT_EQ(o->screenshot, "x.png");
  EXPECT_TRUE(o->fixed_step());
  auto shots = parse_options(
      {"--frames", "9", "--screenshot-at", "3:a.png", "--screenshot-at", "7:/tmp/b c.png"}, error);
  ASSERT_TRUE(shots) << error;
  ASSERT_EQ(shots->shots.size(), 2u);
  // The value splits into a frame and a path, and a space in the path survives. Repeated options
  // add up in the order given, so the second one is shots[1].
  EXPECT_EQ(shots->shots[1].frame, 7);
  EXPECT_EQ(shots->shots[1].path, "/tmp/b c.png");
  auto plain = parse_options({}, error);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->width, 1280);
  EXPECT_EQ(plain->height, 720);
  EXPECT_FALSE(plain->fixed_step()) << "real play steps by the measured frame time";
}

TEST(DesktopOptions, TheAutopilotAndItsMode) {
  std::string error;
  // The mode may be left out: --seed after --autopilot is read as the next option, not as the
  // mode, which then becomes "play".
  auto play = parse_options({"--autopilot", "--seed", "4"}, error);
  ASSERT_TRUE(play) << error;
  EXPECT_EQ(play->autopilot, "play");
  auto soak = parse_options({"--autopilot", "soak"}, error);
  ASSERT_TRUE(soak) << error;
  EXPECT_EQ(soak->autopilot, "soak");
  EXPECT_EQ(parse_options({}, error)->autopilot, "");
}

TEST(DesktopOptions, MistakesAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    // A part of the message that names the broken rule, so the rest of the wording can change
    // freely.
    const char* says;
  } cases[] = {
      {{"--size", "800"}, "--size"},
      {{"--size", "10x10"}, "--size"},
      {{"--size", "800x600x2"}, "--size"},
      {{"--seed", "-3"}, "--seed"},
      {{"--seed", "abc"}, "--seed"},
      {{"--frames", "-1"}, "--frames"},
      {{"--frames"}, "needs a value"},
      {{"--screenshot", "a.png"}, "--frames"},
      {{"--bogus"}, "unknown option"},
      {{"--screenshot-at", "a.png"}, "FRAME:FILE"},
      {{"--screenshot-at", "0:a.png"}, "FRAME:FILE"},
      {{"--screenshot-at", "5:"}, "FRAME:FILE"},
      {{"--size", "8193x600"}, "64 to 8192 each"},
      {{"--size", "640x16384"}, "64 to 8192 each"},
      {{"--frames", "9", "--screenshot-at", "10:a.png"}, "beyond the last frame (--frames 9)"},
      {{"--screenshot-at", "3:a.png", "--screenshot-at", "90:b.png", "--frames", "50"},
       "--screenshot-at 90:b.png is beyond"},
      {{"--autopilot", "--script", "a.vxs"}, "--autopilot plays alone"},
      {{"--autopilot", "--bench-frames", "9"}, "--autopilot plays alone"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so that the message of an earlier case cannot satisfy the
    // search below.
    std::string error;
    EXPECT_FALSE(parse_options(c.args, error)) << c.args[0];
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(DesktopOptions, LimitsAreKeptToTheEdge) {
  std::string error;
  // Both ends of the range count as inside it: 8192 and 64 pass here, 8193 is refused above.
  auto largest = parse_options({"--size", "8192x64"}, error);
  ASSERT_TRUE(largest) << error;
  EXPECT_EQ(largest->width, 8192);
  // The last frame itself can be captured: 9 of 9 passes, while 10 of 9 is refused above.
  auto last_frame = parse_options({"--frames", "9", "--screenshot-at", "9:a.png"}, error);
  EXPECT_TRUE(last_frame) << error;
  // A script's length is known only once it has run.
  auto scripted = parse_options({"--script", "a.vxs", "--screenshot-at", "5000:a.png"}, error);
  EXPECT_TRUE(scripted) << error;
}

TEST(DesktopWindow, ADrawableBeyondTheOpenGlLimitIsRefused) {
  EXPECT_EQ(drawable_size_error(4096, 4096, 4096), "");
  EXPECT_EQ(drawable_size_error(1280, 720, 16384), "");
  // One pixel too many on either side alone is enough, and the message has to name the size that
  // was asked for.
  for (auto [w, h] : {std::pair{4097, 100}, std::pair{100, 4097}}) {
    const std::string error = drawable_size_error(w, h, 4096);
    EXPECT_NE(error.find(std::to_string(w) + "x" + std::to_string(h)), std::string::npos) << error;
    EXPECT_NE(error.find("4096 a side at most"), std::string::npos) << error;
    EXPECT_NE(error.find("--size"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace vx::desktop
