// The simulator's command line.
#include "sim/lib/sim_options.hpp"

#include <gtest/gtest.h>

namespace vx::sim {
namespace {

// Passes argument lists to parse_sim_options and checks the options it fills in or the reason it
// gives for refusing. Each parse starts from a fresh SimOptions, so a field that no argument names
// must still hold its default, which the tests check as well.
TEST(SimOptionsTest, ReadsEveryOption) {
  SimOptions o;
  std::string error;
  ASSERT_TRUE(parse_sim_options(
      {"--store", "a.db", "--seed", "42", "--fps", "30", "--phone", "play.txt"}, &o, &error))
      << error;
  EXPECT_EQ(o.store_path, "a.db");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.fps, 30);
  EXPECT_EQ(o.profile, "phone");
  EXPECT_EQ(o.script, "play.txt");

  SimOptions defaults;
  ASSERT_TRUE(parse_sim_options({}, &defaults, &error));
  EXPECT_EQ(defaults.store_path, "");
  EXPECT_EQ(defaults.seed, 1u);
  EXPECT_EQ(defaults.fps, 60);
  EXPECT_EQ(defaults.profile, "desktop");
  EXPECT_EQ(defaults.script, "-");
}

TEST(SimOptionsTest, ReadsTheAutopilotAndItsMode) {
  struct Case {
    std::vector<std::string> args;
    const char* mode;
    double minutes;
  };
  // The mode after --autopilot may be left out: at the end of the list, play is assumed. --minutes
  // may stand before or after --autopilot, and stays 0 when it is not given.
  const Case cases[] = {
      {{"--autopilot"}, "play", 0},
      {{"--autopilot", "play", "--seed", "3"}, "play", 0},
      {{"--autopilot", "soak", "--minutes", "30"}, "soak", 30},
      {{"--minutes", "5", "--autopilot", "soak"}, "soak", 5},
  };
  for (const Case& c : cases) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(parse_sim_options(c.args, &o, &error)) << error;
    EXPECT_EQ(o.autopilot, c.mode);
    EXPECT_EQ(o.minutes, c.minutes);
  }
  SimOptions scripted;
  std::string error;
  ASSERT_TRUE(parse_sim_options({"play.txt"}, &scripted, &error));
  EXPECT_EQ(scripted.autopilot, "");
}

TEST(SimOptionsTest, RefusesWhatItDoesNotKnow) {
  struct Case {
    std::vector<std::string> args;
    const char* why;
  };
  // 9223372036854775808 is 2^63, one more than a signed 64-bit integer can hold. The lone
  // --minutes is refused although it may come before --autopilot, so that check can only be made
  // once all arguments are read. Since play.txt is not a mode, it counts as a script, which the
  // autopilot does not take.
  const Case cases[] = {
      {{"--speed", "2"}, "unknown option --speed"},
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "-1"}, "--seed takes a whole number"},
      {{"--seed", "12x"}, "--seed takes a whole number"},
      {{"--seed", "9223372036854775808"}, "--seed takes a whole number"},
      {{"--fps", "0"}, "--fps takes a whole number from 1 to 1000"},
      {{"--fps", "60.5"}, "--fps takes a whole number"},
      {{"--store", ""}, "--store needs a file name"},
      {{"a.txt", "b.txt"}, "only one script"},
      {{"--autopilot", "play.txt"}, "the autopilot plays without a script"},
      {{"--autopilot", "--minutes", "0"}, "--minutes takes a whole number from 1"},
      {{"--autopilot", "--minutes", "2.5"}, "--minutes takes a whole number"},
      {{"--minutes", "5"}, "--minutes is for the autopilot"},
  };
  for (const Case& c : cases) {
    SimOptions o;
    std::string error;
    EXPECT_FALSE(parse_sim_options(c.args, &o, &error)) << c.why;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace vx::sim
