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

// Gives each test its own directory and reads positions out of the JSON a dump prints. The tests
// pass a whole script to run_sim, then judge the run by its exit code, its printed values and the
// status changes it reported. Most scripts begin with kIntoBattle, so their own commands start in
// a battle that is already playing.
class SimulatorBattleTest : public ::testing::Test {
 protected:
  // The position [x,y,z] of the first object a dump printed.
  static std::vector<float> position(const std::string& dump) {
    std::size_t at = dump.find("\"position\":[");
    std::vector<float> p;
    if (at == std::string::npos) return p;
    // 12 is the length of the searched text "position":[ with its quotes, so reading starts at the
    // first number.
    std::istringstream in(dump.substr(at + 12));
    float v = 0;
    char sep = 0;
    // Each turn reads a number and then the character after it, a comma or the closing bracket.
    // From "position":[15,0,24] it collects 15, 0 and 24 and stops at three. Missing or malformed
    // input gives fewer, so callers check the size before they index.
    while (p.size() < 3 && in >> v) {
      p.push_back(v);
      in >> sep;
    }
    return p;
  }

  TempDir dir;
};

TEST_F(SimulatorBattleTest, TheGuideWaitsForItsPlayButton) {
  // Unlike the other battles this one leaves guide at 1, so screen game alone must not start play.
  // The button is pressed twice, once too early and once when active, and only the second press
  // may change the status.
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
  // The full list of changes also proves that the early press caused none of its own.
  EXPECT_EQ(run.values("status"),
            (std::vector<std::string>{"\"Loading\"", "\"Loading2\"", "\"Playing\""}));
}

TEST_F(SimulatorBattleTest, PauseStopsGameTimeAndResumeGoesOn) {
  // Time is printed three times: on pausing, after two more seconds paused, and one second after
  // resuming. The battle is then paused and resumed again with the two button forms swapped, so
  // PauseBtn and PauseBtn.PausingGame are both tried.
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
  // Compared as text, so game time may not move by even the smallest printed step during the
  // pause.
  EXPECT_EQ(times[0], times[1]);
  // One second was waited after the resume. The tolerance of 0.05 s is three frames at the default
  // 60 frames per second, room for the frames spent on resuming.
  EXPECT_NEAR(std::stod(times[2]) - std::stod(times[1]), 1.0, 0.05);
  // With the guide off, the battle goes through Starting instead of Loading and Loading2. Each of
  // the two pauses then adds Pausing, Paused, Resuming and Playing, which makes ten changes in
  // all.
  EXPECT_EQ(run.values("status"),
            (std::vector<std::string>{"\"Starting\"", "\"Playing\"", "\"Pausing\"", "\"Paused\"",
                                      "\"Resuming\"", "\"Playing\"", "\"Pausing\"", "\"Paused\"",
                                      "\"Resuming\"", "\"Playing\""}));
}

TEST_F(SimulatorBattleTest, TheTrooperMovesWithTheStickAndFires) {
  // The stick is released before the second dump, and the shots are counted as zero before
  // shooting starts, so any shot found later comes from the shoot stick.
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
  // Distance over x and z only; y, at index 1, is left out so that a change in it cannot pass for
  // walking. The limit of 0.5 shows that the trooper moved, not how fast.
  EXPECT_GT(std::hypot(after[0] - before[0], after[2] - before[2]), 0.5f) << dumps[0] << "\n"
                                                                          << dumps[1];
}

TEST_F(SimulatorBattleTest, ALeftBattleIsResumedAfterARestart) {
  // Both runs name the same store file, the only thing that carries the battle from one process to
  // the next.
  const std::string store = "--store '" + dir.file("game.db") + "'";
  SimRun left = run_sim(dir,
                        std::string(kIntoBattle) +
                            // One Drovak down, so that the battle is worth resuming.
                            "set marinekilled 1\n"
                            // Away from where a new battle puts the trooper.
                            "stick move 0 1\n"
                            "wait 1\n"
                            "stick move off\n"
                            "press PauseBtn.PausingGame\n"
                            "until status == \"Paused\" within 0.5\n"
                            "press PopupLeaveBtn\n"
                            "until status == \"Saved\" within 0.5\n"
                            "until currentscene == \"main\" within 3\n"
                            "expect store(VX_status) == \"Saved\"\n"
                            "expect store(VX_drovaksadded) != \"0,0,0,0,0\"\n"
                            "print store(VX_trooperX)\n"
                            "print store(VX_trooperZ)\n",
                        store);
  // The positions read below mean something only if the script got as far as its last lines, so a
  // failed run stops the test here.
  ASSERT_EQ(left.exit, 0) << left.out << left.err;
  const std::vector<std::string> x = left.values("print", "store(VX_trooperX)");
  const std::vector<std::string> z = left.values("print", "store(VX_trooperZ)");
  ASSERT_EQ(x.size(), 1u);
  ASSERT_EQ(z.size(), 1u);
  // 15 and 24 are the x and z at which a new battle puts the trooper. The battle must be left more
  // than 0.5 away from there, or the position check after the restart would also pass for a battle
  // begun afresh.
  EXPECT_GT(std::hypot(std::stof(x[0]) - 15, std::stof(z[0]) - 24), 0.5f) << x[0] << " " << z[0];

  // Goes in through PlayBtn and the resume popup rather than kIntoBattle, whose screen game would
  // skip the popup. The saved status and kill count are checked before any button is pressed, so
  // they must come from loading the store.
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
                           "expect text(name=DestroyCounter) == \"1\"\n"
                           "wait 0.5\n"
                           "expect count(tag=Player) == 1\n"
                           "dump objects tag=Player\n",
                           store);
  ASSERT_EQ(resumed.exit, 0) << resumed.out << resumed.err;
  EXPECT_TRUE(resumed.has({"\"event\":\"status\",\"value\":\"Loading\""}));
  // The trooper enters where it was when the battle was left.
  std::vector<float> at = position(resumed.values("dump").at(0));
  // position returns fewer than three numbers when the dump holds no object, and the checks below
  // index up to 2.
  ASSERT_EQ(at.size(), 3u);
  // The tolerance is a tenth of the distance demanded above, so a start at the new battle's
  // position cannot pass both checks.
  EXPECT_NEAR(at[0], std::stof(x[0]), 0.05f);
  EXPECT_NEAR(at[2], std::stof(z[0]), 0.05f);
}

TEST_F(SimulatorBattleTest, ASeedReplaysTheSameBattle) {
  // The dump of enemies comes first because the checks below read it with at(0). The 40 seconds
  // give Drovaks time to enter; without one on the field there would be nothing to compare between
  // seeds.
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
  // Compares the entire output, so every reported event and printed value has to repeat, not just
  // the final positions.
  EXPECT_EQ(first.out, again.out);

  SimRun other = run_sim(dir, script, "--seed 8");
  ASSERT_EQ(other.exit, 0) << other.err;
  // Guards the comparison below: if the first run had no enemies, an empty list would differ from
  // any other battle's list and prove nothing about the seed.
  EXPECT_NE(first.values("dump").at(0), "[]") << "no Drovak entered the battle in 40 s";
  // Another seed, another battle: the Drovaks stand elsewhere.
  EXPECT_NE(first.values("dump").at(0), other.values("dump").at(0));
}

}  // namespace
}  // namespace vx::sim
