// The autopilot plays the real application from its start, through the
// player's input only.
#include "autopilot/autopilot.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/application.hpp"
#include "platform/world.hpp"
#include "script/record_fields.hpp"
#include "state/the_variables.hpp"
#include "tests/battle/recording_store.hpp"

namespace vx::autopilot {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerMinute = 60 * 60;

// The application as the game starts it, with the autopilot at the
// controls. Around every turn of the autopilot the record and the store
// are compared: a player's hands change the input and nothing else.
class Piloted {
 public:
  Piloted(std::uint64_t seed, Mode mode) : world(seed) {
    reset_the_variables();
    start_application(world, store);
    pilot = std::make_unique<Autopilot>(world, mode, seed);
    // Statuses that are set and consumed within one frame are seen too.
    world.on_frame_part = [this] {
      if (statuses.empty() || statuses.back() != TheVariables::status)
        statuses.push_back(TheVariables::status);
      if (kills_when_left < 0 && TheVariables::status == "QuitingPaused")
        kills_when_left = TheVariables::marinekilled;
    };
  }

  // One frame; false, with the reason recorded, when the autopilot's turn
  // changed the record or wrote to the store (checked unless `watch` is
  // off, which saves the time of two record dumps a frame).
  bool frame(bool watch = true) {
    if (!watch) {
      pilot->before_frame();
      world.step(kFrame);
      return true;
    }
    const std::string record = sim::dump_record().dump();
    const std::size_t writes = store.events.size();
    pilot->before_frame();
    if (sim::dump_record().dump() != record) {
      fault = "the record changed in the autopilot's turn at frame " +
              std::to_string(world.time().frame);
      return false;
    }
    if (store.events.size() != writes) {
      fault = "the store was written in the autopilot's turn: " + store.events.back();
      return false;
    }
    world.step(kFrame);
    return true;
  }

  bool saw(const std::string& status) const {
    for (const std::string& s : statuses)
      if (s == status) return true;
    return false;
  }

  vx::test::RecordingStore store;
  World world;
  std::unique_ptr<Autopilot> pilot;
  std::vector<std::string> statuses;
  int kills_when_left = -1;  // the kill count as the battle was left
  std::string fault;
};

TEST(AutopilotTest, WinsABattleFromTheMenuWithinTheBudgetThroughInputsOnly) {
  // Twelve minutes is about the least a battle takes: 100 Drovaks enter
  // one every 7 s. Fifteen leave room for the walks between quadrants.
  constexpr double kBudgetSeconds = 15 * 60;
  Piloted run(7, Mode::play);
  double won_at = -1;
  while (run.pilot->battles_ended() == 0 && run.world.time().time < kBudgetSeconds + 60) {
    ASSERT_TRUE(run.frame()) << run.fault;
    if (won_at < 0 && TheVariables::status == "GameOverWon") won_at = run.world.time().time;
  }
  EXPECT_EQ(run.pilot->battles_won(), 1);
  EXPECT_EQ(TheVariables::marinekilled, 100);
  EXPECT_GT(won_at, 0);
  EXPECT_LT(won_at, kBudgetSeconds);
  // It came the way a player comes: the menu, the squad selection and
  // the quick guide, whose play button starts the battle.
  EXPECT_TRUE(run.saw("NotStarted"));
  EXPECT_EQ(TheVariables::squad, (std::array<int, 3>{5, 3, 1}));
  EXPECT_GE(run.store.writes_of("VX_status"), 1);  // the game saved the end itself
}

TEST(AutopilotTest, SoakPausesLeavesAndResumesTheBattle) {
  // Until the soak has left the battle and played on in it for a while
  // after resuming it from the menu.
  Piloted run(2, Mode::soak);
  int frames_back = 0;
  for (int f = 0; f < 12 * kFramesPerMinute && frames_back < 600; ++f) {
    ASSERT_TRUE(run.frame()) << run.fault;
    const bool back = run.kills_when_left >= 0 && TheVariables::currentscene == "game" &&
                      TheVariables::status == "Playing";
    frames_back += back ? 1 : 0;
  }
  ASSERT_GE(run.kills_when_left, 0) << "the soak never left the battle";
  EXPECT_EQ(frames_back, 600) << "the left battle was not played again";
  EXPECT_GT(run.pilot->disturbances(), 3);
  EXPECT_TRUE(run.saw("Paused"));
  EXPECT_TRUE(run.saw("Saved"));    // leaving wrote the battle snapshot
  EXPECT_TRUE(run.saw("Loading"));  // and the menu's resume read it back
  // The battle went on from where it was left.
  EXPECT_GE(TheVariables::marinekilled, run.kills_when_left);
}

TEST(AutopilotTest, SameSeedSamePlay) {
  auto play = [](std::uint64_t seed) {
    Piloted run(seed, Mode::soak);
    std::vector<std::string> trace;
    for (int f = 0; f < 2 * kFramesPerMinute; ++f) {
      run.frame(false);
      if (f % 60 == 0) {
        Object* trooper = run.world.find_with_tag("Player");
        Vec3 p = trooper != nullptr ? trooper->position() : Vec3{};
        trace.push_back(TheVariables::status + " " + std::to_string(p.x) + " " +
                        std::to_string(p.z) + " " + std::to_string(TheVariables::marinekilled));
      }
    }
    return trace;
  };
  const std::vector<std::string> first = play(11);
  EXPECT_EQ(play(11), first);
  EXPECT_NE(play(12), first);
}

}  // namespace
}  // namespace vx::autopilot
