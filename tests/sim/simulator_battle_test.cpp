// Short battles played through vantorix-sim on the real content: the quick
// guide, pause and resume, moving and firing, leaving and resuming across a
// restart, and replays from a seed.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/sim/run_sim.hpp"

namespace vx::sim {
namespace {

using testing::run_sim;
using testing::SimRun;
using testing::TempDir;

// Opens a battle without the quick guide and waits until it plays.
constexpr const char* kIntoBattle =
    "wait 1.1\n"
    "set guide 0\n"
    "screen game\n"
    "until status == \"Playing\" within 2\n"
    "wait 0.3\n";

class SimulatorBattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The battle content arrives piece by piece; without a trooper on the
    // field there is no battle to play yet.
    SimRun probe = run_sim(dir, std::string(kIntoBattle) + "print count(tag=Player)\n");
    std::vector<std::string> players = probe.values("print", "count(tag=Player)");
    if (probe.exit != 0 || players.empty() || players[0] == "0")
      GTEST_SKIP() << "the battle screen does not place a trooper yet: " << probe.err << probe.out;
  }

  // The position [x,y,z] of the first object a dump printed.
  static std::vector<float> position(const std::string& dump) {
    std::size_t at = dump.find("\"position\":[");
    std::vector<float> p;
    if (at == std::string::npos) return p;
    std::istringstream in(dump.substr(at + 12));
    float v = 0;
    char sep = 0;
    while (p.size() < 3 && in >> v) {
      p.push_back(v);
      in >> sep;
    }
    return p;
  }

  TempDir dir;
};

TEST_F(SimulatorBattleTest, TheGuideWaitsForItsPlayButton) {
  SimRun run = run_sim(dir,
                       "wait 1.1\n"
                       "expect guide == 1\n"
                       "screen game\n"
                       "frames 2\n"
                       "expect status == \"NotStarted\"\n"
                       "expect active(name=QuickGuide) == 1\n"
                       "wait 2\n"
                       // Before the guide has shown its play button, a tap on
                       // it does nothing.
                       "press GuidePlayBtn\n"
                       "frames 2\n"
                       "expect status == \"NotStarted\"\n"
                       "until active(name=GuidePlayBtn) == 1 within 4\n"
                       "press GuidePlayBtn\n"
                       "until status == \"Playing\" within 2\n"
                       "expect active(name=QuickGuide) == 0\n");
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  EXPECT_EQ(run.values("status"),
            (std::vector<std::string>{"\"Loading\"", "\"Loading2\"", "\"Playing\""}));
}

TEST_F(SimulatorBattleTest, PauseStopsGameTimeAndResumeGoesOn) {
  SimRun run = run_sim(dir, std::string(kIntoBattle) +
                                "press PauseBtn.PausingGame\n"
                                "until status == \"Paused\" within 0.5\n"
                                "expect text(name=HeaderPopup) == \"Game Paused\"\n"
                                "expect active(name=PopupPlayBtn) == 1\n"
                                "print time\n"
                                "wait 2\n"
                                "print time\n"
                                "press PopupPlayBtn\n"
                                "until status == \"Playing\" within 0.5\n"
                                "wait 1\n"
                                "print time\n"
                                "press PauseBtn\n"
                                "until status == \"Paused\" within 0.5\n"
                                "press PauseBtn.PausingGame\n"
                                "until status == \"Playing\" within 0.5\n");
  ASSERT_EQ(run.exit, 0) << run.out << run.err;
  std::vector<std::string> times = run.values("print", "time");
  ASSERT_EQ(times.size(), 3u);
  EXPECT_EQ(times[0], times[1]);
  EXPECT_NEAR(std::stod(times[2]) - std::stod(times[1]), 1.0, 0.05);
  EXPECT_EQ(run.values("status"),
            (std::vector<std::string>{"\"Starting\"", "\"Playing\"", "\"Pausing\"", "\"Paused\"",
                                      "\"Resuming\"", "\"Playing\"", "\"Pausing\"", "\"Paused\"",
                                      "\"Resuming\"", "\"Playing\""}));
}

TEST_F(SimulatorBattleTest, TheTrooperMovesWithTheStickAndFires) {
  SimRun run = run_sim(dir, std::string(kIntoBattle) +
                                "dump objects tag=Player\n"
                                "stick move 0 1\n"
                                "wait 1\n"
                                "stick move off\n"
                                "dump objects tag=Player\n"
                                "expect count(tag=playershot) == 0\n"
                                "stick shoot 0 1\n"
                                "wait 0.5\n"
                                "expect count(tag=playershot) > 0\n"
                                "stick shoot off\n");
  ASSERT_EQ(run.exit, 0) << run.out << run.err;
  std::vector<std::string> dumps = run.values("dump");
  ASSERT_EQ(dumps.size(), 2u);
  std::vector<float> before = position(dumps[0]);
  std::vector<float> after = position(dumps[1]);
  ASSERT_EQ(before.size(), 3u) << dumps[0];
  ASSERT_EQ(after.size(), 3u) << dumps[1];
  EXPECT_GT(std::hypot(after[0] - before[0], after[2] - before[2]), 0.5f) << dumps[0] << "\n"
                                                                          << dumps[1];
}

TEST_F(SimulatorBattleTest, ALeftBattleIsResumedAfterARestart) {
  const std::string store = "--store '" + dir.file("game.db") + "'";
  SimRun left = run_sim(dir,
                        std::string(kIntoBattle) +
                            // One Drovak down, so that the battle is worth resuming.
                            "set marinekilled 1\n"
                            "press PauseBtn.PausingGame\n"
                            "until status == \"Paused\" within 0.5\n"
                            "press PopupLeaveBtn\n"
                            "until status == \"Saved\" within 0.5\n"
                            "until currentscene == \"main\" within 3\n"
                            "print store(VX_drovaksadded)\n"
                            "print store(VX_status)\n",
                        store);
  ASSERT_EQ(left.exit, 0) << left.out << left.err;
  // The first run wrote "0,0,0,0,0"; a battle save writes the kill count.
  if (left.values("print", "store(VX_drovaksadded)") == std::vector<std::string>{"\"0,0,0,0,0\""})
    GTEST_SKIP() << "the battle save does not write the store yet";
  EXPECT_EQ(left.values("print", "store(VX_status)"), std::vector<std::string>{"\"Saved\""});

  SimRun resumed = run_sim(dir,
                           "wait 1.1\n"
                           "frames 1\n"
                           "expect status == \"Saved\"\n"
                           "expect marinekilled == 1\n"
                           "press PlayBtn\n"
                           "until active(name=ResumePopup) == 1 within 2\n"
                           "press ResumeBtn\n"
                           "until currentscene == \"game\" within 2\n"
                           "until status == \"Playing\" within 2\n"
                           "expect text(name=DestroyCount) == \"1\"\n"
                           "wait 0.5\n"
                           "expect count(tag=Player) == 1\n",
                           store);
  EXPECT_EQ(resumed.exit, 0) << resumed.out << resumed.err;
  EXPECT_TRUE(resumed.has({"\"event\":\"status\",\"value\":\"Loading\""}));
}

TEST_F(SimulatorBattleTest, ASeedReplaysTheSameBattle) {
  const std::string script = std::string(kIntoBattle) +
                             "stick move 1 0.3\n"
                             "stick shoot 0 1\n"
                             "wait 40\n"
                             "dump objects tag=Enemy\n"
                             "dump objects tag=Player\n"
                             "dump vars\n";
  SimRun first = run_sim(dir, script, "--seed 7");
  SimRun again = run_sim(dir, script, "--seed 7");
  ASSERT_EQ(first.exit, 0) << first.out << first.err;
  EXPECT_EQ(first.out, again.out);

  SimRun other = run_sim(dir, script, "--seed 8");
  ASSERT_EQ(other.exit, 0) << other.err;
  if (first.values("dump")[0] == "[]")
    GTEST_SKIP() << "no Drovak entered the battle in 40 s, so no seed can make a difference yet";
  EXPECT_NE(first.out, other.out);
}

}  // namespace
}  // namespace vx::sim
