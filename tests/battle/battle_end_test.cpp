// The end of a battle: the best kill count of each stint and the key it is
// stored under, the won message sequence, the lost panel, and the volume
// fades of the music and the won jingle.
#include <gtest/gtest.h>

#include "state/battle_status.hpp"
#include "tests/battle/battle_rig.hpp"
#include "tests/battle/recording_store.hpp"

namespace vx {
namespace {

using test::BattleRig;
using test::RecordingStore;
using V = TheVariables;

// Indexed by the trooper's roster index, in the order of trooperscore: the two names alternate, so
// index 3 is VX_Zoe2 and index 4 is VX_Max3.
const char* const kKeys[8] = {"VX_Max1", "VX_Zoe1", "VX_Max2", "VX_Zoe2",
                              "VX_Max3", "VX_Zoe3", "VX_Max4", "VX_Zoe4"};

// The damage is far above a full life of 100, so one call is enough. It takes effect at once: the
// status is already kPlayerDead and the squad slot already spent when it returns. The next frame
// decides between a successor and the end of the battle.
void fell(BattleRig& rig) { rig.player()->get<PlayerController>()->TakeDamage(1000); }

TEST(BattleEndTest, EachStintRaisesTheBestCountOnlyWhenItBeatsIt) {
  // Declared before the rig so that it outlives the world, which writes to it through a plain
  // pointer.
  RecordingStore store;
  BattleRig rig;
  rig.world.set_store(&store);
  // The same trooper in all three slots makes every stint compete for one score and one key.
  V::squad = {3, 3, 3};
  rig.open();
  rig.run(0.25);

  V::marinekilled = 12;  // first stint: 12
  fell(rig);
  rig.frame();
  // By 3.05 s after the fall the successor is on the field and the status is back to playing.
  rig.run(3.05);
  ASSERT_EQ(V::status, battle_status::kPlaying);
  EXPECT_EQ(V::trooperscore[3], 12);
  EXPECT_EQ(store.get_int("VX_Zoe2"), 12);
  // The closed stint moves the start count up, so the next one counts only its own kills: 19 - 12
  // = 7, then 32 - 19 = 13.
  EXPECT_EQ(rig.controller->startkillcount, 12);

  V::marinekilled = 19;  // second stint: 7 keeps 12
  fell(rig);
  rig.frame();
  rig.run(3.05);
  ASSERT_EQ(V::status, battle_status::kPlaying);
  EXPECT_EQ(V::trooperscore[3], 12);
  EXPECT_EQ(store.writes_of("VX_Zoe2"), 1);

  // No slot is left after this fall, so the next frame both closes the stint and ends the battle;
  // there is no successor to wait for.
  V::marinekilled = 32;  // last stint: 13 raises it, closed by the loss
  fell(rig);
  rig.frame();
  EXPECT_EQ(V::status, battle_status::kGameOver);
  EXPECT_EQ(V::trooperscore[3], 13);
  EXPECT_EQ(store.get_int("VX_Zoe2"), 13);
  EXPECT_EQ(store.writes_of("VX_Zoe2"), 2);
  for (const char* key : kKeys) {
    if (std::string(key) != "VX_Zoe2") {
      EXPECT_EQ(store.writes_of(key), 0) << key;
    }
  }
}

TEST(BattleEndTest, TheCountGoesToTheKeyOfTheRosterIndexAndIsNeverLowered) {
  // The stint is the number of kills since startkillcount, and best_before is put in trooperscore
  // only. The store is not given it, so a case that writes nothing shows that the comparison is
  // made with trooperscore.
  struct Case {
    int trooper;
    int best_before;
    int stint;
    int best_after;
    bool written;
  };
  std::vector<Case> cases;
  for (int i = 0; i < 8; ++i) cases.push_back({i, 0, 5, 5, true});
  cases.push_back({4, 9, 5, 9, false});    // a smaller stint keeps the best
  cases.push_back({6, 5, 5, 5, false});    // an equal stint writes nothing
  cases.push_back({1, 0, 0, 0, false});    // no kills
  cases.push_back({2, 0, -30, 0, false});  // the stint after a replay's reset
  for (const Case& c : cases) {
    SCOPED_TRACE("trooper " + std::to_string(c.trooper) + " stint " + std::to_string(c.stint));
    RecordingStore store;
    BattleRig rig;
    rig.world.set_store(&store);
    rig.open();
    rig.frame();
    V::trooper = c.trooper;
    V::trooperscore[static_cast<std::size_t>(c.trooper)] = c.best_before;
    // A start count other than zero tells the stint from the total: with 45 kills the score must
    // become 5, not 45. The stint of -30 stands for a total of 10.
    rig.controller->startkillcount = 40;
    V::marinekilled = 40 + c.stint;
    rig.controller->savingendgame();
    EXPECT_EQ(V::trooperscore[static_cast<std::size_t>(c.trooper)], c.best_after);
    for (int k = 0; k < 8; ++k) {
      bool expected = c.written && k == c.trooper;
      EXPECT_EQ(store.writes_of(kKeys[k]), expected ? 1 : 0) << kKeys[k];
      if (expected) {
        EXPECT_EQ(store.get_int(kKeys[k]), c.stint);
      }
    }
    // The start count moves to the current total even when no score was written, also downwards,
    // as from 40 to 10.
    EXPECT_EQ(rig.controller->startkillcount, 40 + c.stint);
  }
}

TEST(BattleEndTest, ATrooperOutsideTheRosterRecordsNothing) {
  // The indices just below and just past the eight entries, and one far outside.
  for (int index : {-1, 8, 99}) {
    RecordingStore store;
    BattleRig rig;
    rig.world.set_store(&store);
    rig.open();
    rig.frame();
    // Drops whatever opening the battle wrote, so that the check below sees only savingendgame.
    store.events.clear();
    V::trooper = index;
    V::marinekilled = rig.controller->startkillcount + 20;
    rig.controller->savingendgame();
    EXPECT_TRUE(store.events.empty()) << index;
    EXPECT_EQ(V::trooperscore, (std::array<int, 8>{}));
    // The stint is still closed although nobody is credited with it.
    EXPECT_EQ(rig.controller->startkillcount, V::marinekilled);
  }
}

TEST(BattleEndTest, AReplayFromTheWonPopupRecordsNothingForItsNegativeStint) {
  RecordingStore store;
  BattleRig rig;
  rig.world.set_store(&store);
  rig.open();
  rig.run(0.25);
  V::marinekilled = 100;
  rig.frame();
  EXPECT_EQ(V::trooperscore[0], 100);
  // Long enough for the popup, which the won sequence opens 32 s after it starts.
  rig.run(33);
  ASSERT_TRUE(rig.popup->active_self());
  // The replay sets the kills back to 0 while the start count is still 100, a stint of -100. The
  // best of 100 must survive it, and the start count must follow to 0 so that the new battle
  // counts from there.
  rig.play_control->StatusPlaying();
  rig.frame(2);
  EXPECT_EQ(V::status, battle_status::kPlaying);
  EXPECT_EQ(V::marinekilled, 0);
  EXPECT_EQ(V::trooperscore[0], 100);
  EXPECT_EQ(store.writes_of("VX_Max1"), 1);
  EXPECT_EQ(rig.controller->startkillcount, 0);
}

// The 100th kill lands while a fallen trooper's successor is on its way:
// the battle is won once, and the successor that arrives after the end
// changes neither the status nor the trooper.
TEST(BattleEndTest, AWinDuringAReplacementStaysWon) {
  RecordingStore store;
  BattleRig rig;
  rig.world.set_store(&store);
  rig.open();
  rig.run(0.25);
  fell(rig);
  rig.frame();
  ASSERT_EQ(V::status, battle_status::kReloadingPlayer);
  rig.run(1);
  V::marinekilled = 100;
  rig.frame();
  ASSERT_EQ(V::status, battle_status::kGameOverWon);
  rig.frame();
  ASSERT_EQ(V::status, battle_status::kGameOver);
  // Kept to tell by identity, not by tag alone, that no new trooper object has taken the fallen
  // one's place.
  const ObjectRef fallen(rig.player());
  const int life = V::life;
  int frames_not_over = 0;
  // 35 s covers both the moment the successor was due and the whole won sequence of 32 s.
  // Deviating frames are counted, so a change that lasts only one frame is noticed too.
  for (int i = 0; i < 35 * 60; ++i) {
    rig.frame();
    frames_not_over += V::status != battle_status::kGameOver;
  }
  EXPECT_EQ(frames_not_over, 0);
  EXPECT_EQ(V::trooper, 0);
  EXPECT_EQ(rig.player(), fallen.get()) << "no successor entered";
  EXPECT_EQ(V::life, life);
  EXPECT_EQ(V::squadstatus, (std::array<int, 3>{0, 1, 1}));
  EXPECT_EQ(store.writes_of("VX_Max1"), 1) << "the win closed the stint once";
  EXPECT_TRUE(rig.popup->active_self());
  EXPECT_EQ(rig.header->text, "Mission Complete");
  EXPECT_EQ(rig.controller->running_sequences(), 0) << "no second won sequence";
}

// Left while a successor is on its way: it does not enter the left battle.
TEST(BattleEndTest, ALeaveDuringAReplacementStaysLeft) {
  RecordingStore store;
  BattleRig rig;
  rig.world.set_store(&store);
  rig.open();
  rig.run(0.25);
  V::marinekilled = 3;
  fell(rig);
  rig.frame();
  ASSERT_EQ(V::status, battle_status::kReloadingPlayer);
  // Still inside the wait for the successor; the 2 s after leaving then go past the time it would
  // have entered.
  rig.run(2.5);
  rig.leave_control->GoingToTroopers();
  rig.frame();
  ASSERT_EQ(V::status, battle_status::kSaved);
  rig.run(2);
  EXPECT_EQ(V::status, battle_status::kSaved);
  EXPECT_NE(rig.world.find_with_tag("Main"), nullptr);
  EXPECT_EQ(rig.world.find_with_tag("Player"), nullptr);
  EXPECT_EQ(V::squadstatus, (std::array<int, 3>{0, 1, 1}));
  EXPECT_EQ(store.get_string("VX_status"), "Saved");
}

TEST(BattleEndTest, AWinInTheFrameOfTheLastFallEndsWon) {
  BattleRig rig;
  // Only the last slot is left, so the fall below would lose the battle if the kills did not win
  // it.
  V::squadstatus = {0, 0, 1};
  rig.open();
  rig.run(0.25);
  V::marinekilled = 100;
  fell(rig);
  ASSERT_EQ(V::status, battle_status::kPlayerDead);
  ASSERT_EQ(V::squadstatus, (std::array<int, 3>{0, 0, 0}));
  rig.frame();
  EXPECT_EQ(V::status, battle_status::kGameOverWon);
  rig.frame();
  EXPECT_EQ(V::status, battle_status::kGameOver);
  // A pending LoseGame would put the lost panel over the won one later; the 33 s that follow check
  // the outcome as well.
  EXPECT_FALSE(rig.controller->is_invoking("LoseGame"));
  rig.run(33);
  EXPECT_EQ(rig.header->text, "Mission Complete");
  EXPECT_EQ(rig.effects->clip, "won");
}

// The won texts from the frame the sequence starts: each line appears at its
// time and holds until the next.
TEST(BattleEndTest, TheWonSequenceShowsItsLinesOnTime) {
  struct Line {
    double at;
    const char* won;
    const char* title;
  };
  // The last row only marks when the sequence ends: the loop reads its time as the end of the row
  // before and does not check it as a line.
  const Line lines[] = {{0, "", ""},
                        {2.5, "Job well done Mamba!", ""},
                        {6.5, "You have eliminated all Drovaks from this battle zone", ""},
                        {14, "However, the war continues, return to your squad", ""},
                        {21, "and prepare for your next mission", ""},
                        {26.5, "", "Vantorix"},
                        {32, "", ""}};
  BattleRig rig;
  V::squad = {2, 1, 0};
  rig.open();
  rig.run(0.25);
  V::marinekilled = 100;
  // The first frame makes the status kGameOverWon, the second kGameOver, from which the times in
  // the table count.
  rig.frame(2);
  ASSERT_EQ(V::status, battle_status::kGameOver);
  EXPECT_FALSE(rig.map->active_self());
  EXPECT_FALSE(rig.shell->active_self());
  EXPECT_TRUE(rig.won->enabled);
  EXPECT_TRUE(rig.title->enabled);
  double now = 0;
  for (std::size_t i = 0; i + 1 < std::size(lines); ++i) {
    const Line& line = lines[i];
    const double next = lines[i + 1].at;
    // Each line is sampled 0.05 s after it appears and 0.05 s before the next. For the line at 2.5
    // s, now is 2.45: running 0.1 s gives 2.55, then 3.9 s gives 6.45.
    rig.run(line.at + 0.05 - now);
    EXPECT_EQ(rig.won->text, line.won) << "just after " << line.at;
    EXPECT_EQ(rig.title->text, line.title) << "just after " << line.at;
    rig.run(next - 0.1 - line.at);
    now = next - 0.05;
    EXPECT_EQ(rig.won->text, line.won) << "just before " << next;
    EXPECT_EQ(rig.title->text, line.title) << "just before " << next;
    EXPECT_FALSE(rig.popup->active_self()) << "just before " << next;
  }
  rig.run(0.1);
  EXPECT_TRUE(rig.popup->active_self());
  EXPECT_EQ(rig.header->text, "Mission Complete");
  EXPECT_EQ(rig.title->text, "");
  EXPECT_FALSE(rig.won->enabled);
  EXPECT_FALSE(rig.title->enabled);
}

TEST(BattleEndTest, TheWonGreetingNamesTheTrooperOnTheField) {
  // The last two roster entries have no name, so their greeting reads "Job well done !".
  const char* const names[8] = {"Shreder", "Venom", "Mamba", "Storm", "Ryder", "Raven", "", ""};
  for (int index = 0; index < 8; ++index) {
    BattleRig rig;
    V::squad = {index, index, index};
    rig.open();
    rig.run(0.25);
    V::marinekilled = 100;
    rig.frame(2);
    rig.run(2.55);
    EXPECT_EQ(rig.won->text, std::string("Job well done ") + names[index] + "!");
  }
}

TEST(BattleEndTest, TheLossFadesTheMusicOutAndPlaysTheLostJingle) {
  BattleRig rig;
  V::squadstatus = {0, 0, 1};
  rig.open();
  // Seven steps of 0.2 s take 1.4 s.
  rig.run(1.5);  // the music has faded in
  ASSERT_FLOAT_EQ(rig.music->volume, 0.5f);
  fell(rig);
  rig.frame();
  ASSERT_EQ(V::status, battle_status::kGameOver);
  rig.run(2.5);
  EXPECT_TRUE(rig.popup->active_self());
  EXPECT_EQ(rig.header->text, "Mission Failure");
  EXPECT_EQ(rig.effects->clip, "lost");
  EXPECT_TRUE(rig.effects->is_playing());
  // The first step of the fade-out, which is louder than the 0.5 the music played at. The last
  // step, 0.05, is set 1.2 s after the first, and the music stops 0.2 s after that.
  EXPECT_FLOAT_EQ(rig.music->volume, 0.6f);
  EXPECT_TRUE(rig.music->is_playing());
  rig.run(1.3);
  EXPECT_FLOAT_EQ(rig.music->volume, 0.05f);
  EXPECT_TRUE(rig.music->is_playing());
  rig.run(0.2);
  EXPECT_FALSE(rig.music->is_playing());
  EXPECT_FALSE(rig.won->enabled);  // no won texts on a loss
}

// Each step sets a volume, then waits 0.2 s; sampled in the middle of each
// step.
TEST(BattleEndTest, VolumeSequencesStepEveryFifthOfASecond) {
  struct Fade {
    const char* name;
    Sequence (GameController::*sequence)();
    bool on_music;
    std::vector<float> steps;
    bool stops_at_end;
  };
  const Fade fades[] = {
      {"StartingSound",
       &GameController::StartingSound,
       true,
       {0.05f, 0.15f, 0.2f, 0.25f, 0.3f, 0.4f, 0.5f},
       false},
      {"StoppingSound",
       &GameController::StoppingSound,
       true,
       {0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.05f},
       true},
      {"EndingSound",
       &GameController::EndingSound,
       false,
       {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.65f},
       false},
  };
  for (const Fade& fade : fades) {
    SCOPED_TRACE(fade.name);
    BattleRig rig;
    V::guide = 1;  // waits in "NotStarted": nothing else touches the sources
    rig.open();
    rig.frame();
    AudioSource* source = fade.on_music ? rig.music : rig.effects;
    // A volume that is in none of the step lists, so the first step must really have been set.
    source->volume = 1;
    source->play();
    GameController& c = *rig.controller;
    c.start_sequence((c.*fade.sequence)());
    // Starting a sequence runs it up to its first wait, so this holds before any frame has passed.
    EXPECT_FLOAT_EQ(source->volume, fade.steps[0]);
    EXPECT_TRUE(source->is_playing());
    // Moves the sampling to the middle of a step. After the seven samples 1.5 s have passed, just
    // beyond the end of the sequence at 1.4 s.
    rig.run(0.1);
    for (std::size_t k = 0; k < fade.steps.size(); ++k) {
      EXPECT_FLOAT_EQ(source->volume, fade.steps[k]) << "step " << k;
      EXPECT_TRUE(source->is_playing()) << "step " << k;
      rig.run(0.2);
    }
    EXPECT_EQ(source->is_playing(), !fade.stops_at_end);
    EXPECT_EQ(c.running_sequences(), 0);
  }
}

}  // namespace
}  // namespace vx
