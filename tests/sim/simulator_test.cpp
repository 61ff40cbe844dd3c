// The vantorix-sim program end to end on the real content: scripts in,
// JSON lines and an exit code out.
#include <gtest/gtest.h>

#include "tests/sim/run_sim.hpp"

namespace vx::sim {
namespace {

using testing::run_sim;
using testing::SimRun;
using testing::TempDir;

// The author screen is reached by pressing a button and then waiting for currentscene to change,
// the main screen by the direct screen command. The counts by tag show that the old screen's
// objects are gone once the new one is up.
TEST(SimulatorTest, StartsTheApplicationAndSwitchesScreens) {
  TempDir dir;
  SimRun run = run_sim(dir,
                       "# the entrance opens the application scene after 1 s\n"
                       "wait 1.1\n"
                       "expect currentscene == \"main\"\n"
                       "expect store(VX_version) == 2\n"
                       "press AboutBtn\n"
                       "until currentscene == \"author\" within 2\n"
                       "expect count(tag=Author) == 1\n"
                       "expect count(tag=Main) == 0\n"
                       "screen main\n"
                       "frames 1\n"
                       "expect text(name=MainTitle) == \"VANTORIX\"\n",
                       "--phone");
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  ASSERT_FALSE(run.lines.empty());
  // The whole line is compared, which also pins the defaults: seed 1, 60 frames per second and a
  // store in memory when no --store is given.
  EXPECT_EQ(run.lines.front(),
            "{\"frame\":0,\"time\":0,\"event\":\"start\",\"seed\":1,\"fps\":60,\"profile\":"
            "\"phone\",\"store\":\"memory\"}");
  EXPECT_TRUE(run.has({"\"event\":\"scene\",\"value\":\"Vantorix\""}));
  EXPECT_TRUE(run.has({"\"event\":\"screen\",\"value\":\"author\""}));
  EXPECT_TRUE(run.has({"\"event\":\"screen\",\"value\":\"main\""}));
  EXPECT_NE(run.lines.back().find("\"event\":\"end\""), std::string::npos);
  EXPECT_NE(run.lines.back().find("\"exit\":0}"), std::string::npos);
  EXPECT_EQ(run.err, "");
}

// Neither run names a store file, so the second starts from an empty store in memory and not from
// what the first one left.
TEST(SimulatorTest, TheSameScriptAndSeedPrintTheSameBytes) {
  TempDir dir;
  const std::string script =
      "wait 1.1\n"
      "screen intro\n"
      "wait 3\n"
      "dump objects\n"
      "screen pregame\n"
      "frames 1\n"
      "press RightBtn\n"
      "wait 0.5\n"
      "press SelectBtn\n"
      "wait 0.5\n"
      "dump vars\n"
      "dump objects\n"
      "dump store\n";
  SimRun first = run_sim(dir, script, "--seed 5");
  SimRun second = run_sim(dir, script, "--seed 5");
  EXPECT_EQ(first.exit, 0) << first.out << first.err;
  // Without this, two runs that printed next to nothing would pass as equal.
  EXPECT_GT(first.lines.size(), 8u);
  EXPECT_EQ(first.out, second.out);
}

TEST(SimulatorTest, AFailedExpectationExitsWithOne) {
  TempDir dir;
  SimRun run = run_sim(dir, "wait 1.1\nexpect currentscene == \"game\"\nprint frame\n");
  EXPECT_EQ(run.exit, 1);
  EXPECT_TRUE(
      run.has({"\"event\":\"expect\"", "\"line\":2", "\"value\":\"main\"", "\"wanted\":\"game\""}));
  // A failed expectation ends the script, so the print on the next line is never played.
  EXPECT_FALSE(run.has({"\"event\":\"print\""}));
}

// Two seconds at 30 frames per second are 60 frames; at the default rate the same wait would take
// 120.
TEST(SimulatorTest, TheFrameRateSetsTheFrameTime) {
  TempDir dir;
  SimRun run = run_sim(dir, "wait 2\nprint frame\nprint time\n", "--fps 30");
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_TRUE(run.has({"\"frame\":60,\"time\":2,\"event\":\"print\",\"expr\":\"frame\""}));
}

TEST(SimulatorTest, BadInputIsToldWithItsLineAndExitsWithTwo) {
  struct Case {
    const char* script;
    const char* args;
    const char* said;
  };
  const Case cases[] = {
      {"wait 1\n\nfly 3\n", "", ".script:3: unknown command \"fly\""},
      {"frames ten\n", "", ".script:1: \"ten\" is not a number of frames"},
      {"wait 1.1\npress NoSuchButton\n", "",
       "line 2: no control is named or bound to \"NoSuchButton\""},
      {"screen game\n", "", "line 1: the application scene is not loaded yet"},
      {"wait 1\n", "--fps x", "--fps takes a whole number"},
      {"wait 1\n", "--bogus", "unknown option --bogus"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    SimRun run = run_sim(dir, c.script, c.args);
    EXPECT_EQ(run.exit, 2) << c.script;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << c.script << " said: " << run.err;
  }
}

// run_sim takes the text of a script, so a path with no file behind it needs a command of its own.
TEST(SimulatorTest, AMissingScriptFileExitsWithTwo) {
  TempDir dir;
  const std::string command = std::string("'") + VX_SIM_BINARY + "' '" + dir.file("none.txt") +
                              "' > /dev/null 2> '" + dir.file("err") + "'";
  int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(testing::read_file(dir.file("err")).find("cannot read the script"), std::string::npos);
}

}  // namespace
}  // namespace vx::sim
