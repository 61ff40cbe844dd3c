// The simulator on an SQLite store file: two runs on one file are a restart,
// and a file the game cannot read is handled as the game handles it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/sim/run_sim.hpp"

namespace vx::sim {
namespace {

using testing::run_sim;
using testing::SimRun;
using testing::TempDir;

TEST(SimulatorStoreTest, TwoRunsOnOneFileAreARestart) {
  TempDir dir;
  const std::string store = "--store '" + dir.file("game.db") + "'";
  SimRun first = run_sim(dir,
                         "wait 1.1\n"
                         "expect guide == 1\n"
                         "screen pregame\n"
                         "frames 1\n"
                         "press GuideCk\n"
                         "expect guide == 0\n"
                         "expect store(VX_guide) == 0\n",
                         store);
  EXPECT_EQ(first.exit, 0) << first.out << first.err;
  EXPECT_TRUE(std::filesystem::exists(dir.file("game.db")));
  EXPECT_TRUE(first.has({"\"event\":\"start\"", "\"store\":\"file\""}));

  // The start-up load of the second run finds what the first one stored.
  SimRun second = run_sim(dir,
                          "wait 1.1\n"
                          "frames 1\n"
                          "expect guide == 0\n"
                          "expect store(VX_version) == 2\n",
                          store);
  EXPECT_EQ(second.exit, 0) << second.out << second.err;

  // Without the file nothing is kept.
  SimRun in_memory = run_sim(dir, "wait 1.1\nframes 1\nexpect guide == 1\n");
  EXPECT_EQ(in_memory.exit, 0) << in_memory.out;
}

TEST(SimulatorStoreTest, AnUnreadableFileIsSetAsideAndSaidSoOnStandardError) {
  TempDir dir;
  const std::string path = dir.file("game.db");
  std::string junk;
  for (int i = 0; i < 200; ++i) junk += "this is not a database of the game\n";
  testing::write_file(path, junk);
  SimRun run =
      run_sim(dir, "wait 1.1\nframes 1\nexpect store(VX_version) == 2\n", "--store '" + path + "'");
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  EXPECT_NE(run.err.find("vantorix-sim: store: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
  // The output tells nothing of it, so it stays the same from run to run.
  EXPECT_EQ(run.out.find("unreadable"), std::string::npos);
  // Nothing of the player's file is lost.
  bool kept = false;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    if (entry.path().filename().string().rfind("game.db.unreadable", 0) == 0)
      kept = testing::read_file(entry.path().string()) == junk;
  EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace vx::sim
