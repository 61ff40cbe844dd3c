// The battle status machine: every transition with what it does, the win
// test ahead of the dispatch, the three button behaviours, the opening
// status, and leaving, whose second step runs on a disabled controller.
#include <gtest/gtest.h>

#include <functional>

#include "state/battle_status.hpp"
#include "state/trooper_status.hpp"
#include "tests/battle/battle_rig.hpp"

namespace vx {
namespace {

using test::BattleRig;
using V = TheVariables;

// The ways a status can change from outside: a controller frame, one of the four controls the
// player taps, or the trooper's own fall.
enum class Trigger { frame, pause_button, play_control, leave_control, guide_play, trooper_falls };

// One row of the table. The status is forced to `from`, `setup` adjusts the record, the trigger
// fires once, and then `to` and `seen` are checked. Because the status is forced, a row tests a
// single step without playing through the road that leads to it.
struct Transition {
  const char* from;
  Trigger trigger;
  std::function<void()> setup;  // record changes before the trigger
  const char* to;
  // Checks on what the step did besides setting the status. It runs after the status check, on the
  // same rig.
  std::function<void(BattleRig&)> seen;
};

void nothing() {}
void no_check(BattleRig&) {}

// Only `frame` advances the world. The other triggers call their handler directly, so the status
// seen afterwards is the one the handler itself wrote, before the controller has had a frame to
// act on it. That is why the pause button leads to Pausing and not to Paused.
void fire(BattleRig& rig, Trigger trigger) {
  switch (trigger) {
    case Trigger::frame:
      rig.frame();
      break;
    case Trigger::pause_button:
      rig.pause_button->PausingGame();
      break;
    case Trigger::play_control:
      rig.play_control->StatusPlaying();
      break;
    case Trigger::leave_control:
      rig.leave_control->GoingToTroopers();
      break;
    case Trigger::guide_play:
      rig.guide_control->goplay();
      break;
    case Trigger::trooper_falls:
      // Ten times a full life of 100, so a single hit is enough.
      rig.player()->get<PlayerController>()->TakeDamage(1000);
      break;
  }
}

std::vector<Transition> transitions() {
  // Makes a setup that stores a kill count. The number is captured by value, since the returned
  // rows outlive this function's locals.
  auto kills = [](int n) { return [n] { V::marinekilled = n; }; };
  auto squad_alive = [](std::array<int, 3> alive) { return [alive] { V::squadstatus = alive; }; };
  return {
      {battle_status::kPausing, Trigger::frame, nothing, battle_status::kPaused,
       [](BattleRig& r) {
         EXPECT_TRUE(r.popup->active_self());
         EXPECT_EQ(r.header->text, "Game Paused");
         // Scale 0 is what holds back delayed calls as well as movement;
         // DelayedCallsStandStillWhilePaused below relies on it.
         EXPECT_EQ(r.world.time_scale(), 0);
         EXPECT_TRUE(r.music->paused());
         EXPECT_FALSE(r.map->active_self());
         EXPECT_FALSE(r.shell->active_self());
         EXPECT_EQ(r.effects->one_shot(), "click");
       }},
      {battle_status::kResuming, Trigger::frame, [] {}, battle_status::kPlaying,
       [](BattleRig& r) {
         EXPECT_FALSE(r.popup->active_self());
         EXPECT_EQ(r.world.time_scale(), 1);
         EXPECT_TRUE(r.map->active_self());
         EXPECT_TRUE(r.shell->active_self());
       }},
      {battle_status::kStarting, Trigger::frame, nothing, battle_status::kPlaying,
       [](BattleRig& r) {
         // Starting lasts one frame: it schedules the first Spawn, hides the guide, starts the
         // music and hands over to Playing.
         EXPECT_TRUE(r.controller->is_invoking("Spawn"));
         EXPECT_FALSE(r.guide->active_self());
         EXPECT_TRUE(r.map->active_self());
         EXPECT_TRUE(r.music->is_playing());
         EXPECT_FLOAT_EQ(r.music->volume, 0.05f);
       }},
      {battle_status::kLoading, Trigger::frame, nothing, battle_status::kLoading2,
       [](BattleRig& r) { EXPECT_TRUE(r.controller->is_invoking("loadsavedgame")); }},
      {battle_status::kLoading2, Trigger::frame, nothing, battle_status::kLoading2, no_check},
      {battle_status::kPlaying, Trigger::frame, nothing, battle_status::kPlaying, no_check},
      {battle_status::kReload, Trigger::frame,
       [] {
         // A lost battle's record: kills made, life reduced, nobody left. Each of the three must
         // be gone after the reload.
         V::marinekilled = 40;
         V::life = 30;
         V::squadstatus = {0, 0, 0};
       },
       battle_status::kStarting,
       [](BattleRig& r) {
         // Reload resets the record, refreshes the two counters on screen and goes on to Starting.
         // The next row does the same from 100 kills, the state a won battle is replayed from: the
         // count has to be cleared there and must not be taken for another win.
         EXPECT_EQ(V::marinekilled, 0);
         EXPECT_EQ(V::life, 100);
         EXPECT_EQ(V::squadstatus, (std::array<int, 3>{1, 1, 1}));
         EXPECT_FALSE(r.popup->active_self());
         EXPECT_EQ(r.destroyed->text, "0");
         EXPECT_EQ(r.remaining->text, "100");
         EXPECT_EQ(V::trooper, 0);
       }},
      {battle_status::kReload, Trigger::frame, kills(100), battle_status::kStarting,
       [](BattleRig&) { EXPECT_EQ(V::marinekilled, 0); }},
      {battle_status::kPlayerDead, Trigger::frame, squad_alive({0, 1, 1}),
       battle_status::kReloadingPlayer,
       [](BattleRig& r) { EXPECT_TRUE(r.controller->is_invoking("ReloadPlayer")); }},
      {battle_status::kPlayerDead, Trigger::frame, squad_alive({0, 0, 0}), battle_status::kGameOver,
       [](BattleRig& r) {
         // The squad decides what follows a fall: one living slot is enough to schedule
         // ReloadPlayer, none schedules LoseGame, and the two must not both be pending, or a
         // trooper would enter a lost battle.
         EXPECT_TRUE(r.controller->is_invoking("LoseGame"));
         EXPECT_FALSE(r.controller->is_invoking("ReloadPlayer"));
       }},
      {battle_status::kQuitingPaused, Trigger::frame, kills(5), battle_status::kSaved,
       [](BattleRig& r) {
         // The popup gives way to popup3, and both the controller and the trooper stop taking
         // frames while QuitGame_Step2 is pending. With 5 kills the battle is left as Saved; the
         // next row leaves with 0 kills and ends as NotStarted.
         EXPECT_FALSE(r.popup->active_self());
         EXPECT_TRUE(r.popup3->active_self());
         EXPECT_FALSE(r.controller->enabled);
         EXPECT_FALSE(r.player()->get<PlayerController>()->enabled);
         // A battle left from a pause has scale 0. It has to return to 1 here, or the pending
         // QuitGame_Step2 would never come due.
         EXPECT_EQ(r.world.time_scale(), 1);
         EXPECT_TRUE(r.controller->is_invoking("QuitGame_Step2"));
       }},
      {battle_status::kQuitingPaused, Trigger::frame, kills(0), battle_status::kNotStarted,
       [](BattleRig& r) { EXPECT_TRUE(r.popup3->active_self()); }},
      {battle_status::kQuitingOver, Trigger::frame, kills(100), battle_status::kNotStarted,
       [](BattleRig& r) {
         // A finished battle is not kept: the kills go back to 0, so the record does not open the
         // next time as a battle already won.
         EXPECT_EQ(V::marinekilled, 0);
         EXPECT_FALSE(r.controller->enabled);
       }},
      {battle_status::kGameOverWon, Trigger::frame, nothing, battle_status::kGameOver,
       [](BattleRig& r) {
         EXPECT_EQ(r.effects->clip, "won");
         EXPECT_TRUE(r.effects->is_playing());
         EXPECT_GE(r.controller->running_sequences(), 3);
       }},
      // The win test comes first, whatever the status.
      {battle_status::kPlayerDead, Trigger::frame,
       [] {
         // The trooper is down with others still alive, which would normally schedule
         // ReloadPlayer; at 100 kills the win takes over. Other rows mark the limits of this:
         // Reload, QuitingOver, GameOver and GameOverWon at 100 kills keep their own transitions,
         // or an ended battle would be won again and again.
         V::marinekilled = 100;
         V::squadstatus = {0, 1, 1};
       },
       battle_status::kGameOverWon,
       [](BattleRig& r) {
         EXPECT_FALSE(r.controller->is_invoking("ReloadPlayer"));
         // The closing credits the trooper on the field with the kills of its stint, here all 100.
         EXPECT_EQ(V::trooperscore[0], 100);  // the stint is closed
       }},
      {battle_status::kReloadingPlayer, Trigger::frame, kills(100), battle_status::kGameOverWon,
       no_check},
      {battle_status::kPaused, Trigger::frame, kills(100), battle_status::kGameOverWon, no_check},
      {battle_status::kPausing, Trigger::frame, kills(100), battle_status::kGameOverWon,
       [](BattleRig& r) { EXPECT_FALSE(r.popup->active_self()); }},
      {battle_status::kGameOver, Trigger::frame, kills(100), battle_status::kGameOver, no_check},
      {battle_status::kGameOverWon, Trigger::frame, kills(100), battle_status::kGameOver, no_check},
      {battle_status::kPlaying, Trigger::frame, kills(99), battle_status::kPlaying, no_check},
      {battle_status::kPlaying, Trigger::frame,
       [] {
         // The test is against the recorded total and not a fixed 100, and passing the total
         // counts as reaching it: 41 of 40 wins. The row above shows the other side, 99 of 100
         // still playing.
         V::marinestotal = 40;
         V::marinekilled = 41;
       },
       battle_status::kGameOverWon, no_check},
      // Pause button.
      {battle_status::kPlaying, Trigger::pause_button, nothing, battle_status::kPausing, no_check},
      {battle_status::kPaused, Trigger::pause_button, nothing, battle_status::kResuming, no_check},
      {battle_status::kNotStarted, Trigger::pause_button, nothing, battle_status::kNotStarted,
       no_check},
      {battle_status::kStarting, Trigger::pause_button, nothing, battle_status::kStarting,
       no_check},
      {battle_status::kPlayerDead, Trigger::pause_button, nothing, battle_status::kPlayerDead,
       no_check},
      {battle_status::kGameOver, Trigger::pause_button, nothing, battle_status::kGameOver,
       no_check},
      // Play control.
      {battle_status::kPaused, Trigger::play_control, nothing, battle_status::kResuming, no_check},
      {battle_status::kNotStarted, Trigger::play_control, nothing, battle_status::kStarting,
       no_check},
      {battle_status::kGameOverWon, Trigger::play_control, nothing, battle_status::kReload,
       no_check},
      {battle_status::kGameOver, Trigger::play_control, nothing, battle_status::kReload, no_check},
      {battle_status::kPlaying, Trigger::play_control, nothing, battle_status::kPlaying, no_check},
      {battle_status::kPlayerDead, Trigger::play_control, nothing, battle_status::kPlayerDead,
       no_check},
      // Leave control.
      {battle_status::kGameOver, Trigger::leave_control, nothing, battle_status::kQuitingOver,
       no_check},
      {battle_status::kPaused, Trigger::leave_control, nothing, battle_status::kQuitingPaused,
       no_check},
      {battle_status::kPlaying, Trigger::leave_control, nothing, battle_status::kQuitingPaused,
       no_check},
      {battle_status::kGameOverWon, Trigger::leave_control, nothing, battle_status::kQuitingPaused,
       no_check},
      {battle_status::kNotStarted, Trigger::leave_control, nothing, battle_status::kQuitingPaused,
       no_check},
      // Guide play and the trooper's fall.
      {battle_status::kNotStarted, Trigger::guide_play, nothing, battle_status::kLoading, no_check},
      {battle_status::kPaused, Trigger::guide_play, nothing, battle_status::kLoading, no_check},
      {battle_status::kPlaying, Trigger::trooper_falls, nothing, battle_status::kPlayerDead,
       [](BattleRig&) {
         // The fall itself marks the slot, before any controller frame. The dispatch of PlayerDead
         // depends on that order, since it reads squadstatus to choose between the next trooper
         // and the end of the battle.
         EXPECT_EQ(V::squadstatus, (std::array<int, 3>{0, 1, 1}));
       }},
  };
}

TEST(StateMachineTest, EveryTransitionWithWhatItDoes) {
  int index = 0;
  for (const Transition& t : transitions()) {
    SCOPED_TRACE(std::to_string(index++) + ": from " + t.from);
    // A new rig for each row, since a step may leave calls pending, objects hidden or the
    // controller disabled.
    BattleRig rig;
    rig.open();
    rig.run(0.25);  // playing, with the trooper of slot 1 on the field
    ASSERT_EQ(V::status, battle_status::kPlaying);
    ASSERT_NE(rig.player(), nullptr);
    V::status = t.from;
    // Runs after the status has been forced and before the trigger, so the controller never sees a
    // half-prepared record in a frame.
    t.setup();
    fire(rig, t.trigger);
    EXPECT_EQ(V::status, t.to);
    t.seen(rig);
  }
}

// The pause button and a lost focus ask the same controller operation; it
// alone says what a pause means in each status: only a battle in play
// pauses, and only the button resumes a paused one.
TEST(StateMachineTest, APauseRequestMeansWhatTheControllerSaysInEveryStatus) {
  using Request = GameController::PauseRequest;
  const char* const statuses[] = {
      "NotStarted", "Starting", "Playing",       "Pausing",         "Paused",      "Resuming",
      "Loading",    "Loading2", "PlayerDead",    "ReloadingPlayer", "GameOverWon", "GameOver",
      "Reload",     "Reload2",  "QuitingPaused", "QuitingOver",     "Saved"};
  // One rig serves all the statuses because no frame runs in the loop: the controller never
  // dispatches them, and only RequestPause changes the status.
  BattleRig rig;
  rig.open();
  for (const char* status : statuses) {
    const std::string from = status;
    // A toggle moves two statuses, Playing to Pausing and Paused to Resuming, and leaves the
    // others as they are, including the passing ones such as Pausing and Resuming.
    const std::string toggled = from == "Playing"  ? "Pausing"
                                : from == "Paused" ? "Resuming"
                                                   : from;
    // Losing the focus can only pause. A battle that is already paused stays so, or switching away
    // would set it going again.
    const std::string held = from == "Playing" ? "Pausing" : from;
    V::status = from;
    rig.controller->RequestPause(Request::toggle);
    EXPECT_EQ(V::status, toggled) << "the pause button in " << from;
    // Put back before each request, since the one before may have changed it.
    V::status = from;
    rig.controller->RequestPause(Request::pause_only);
    EXPECT_EQ(V::status, held) << "a lost focus in " << from;
    V::status = from;
    rig.pause_button->PausingGame();
    EXPECT_EQ(V::status, toggled) << "the pause button's tap in " << from;
  }
}

TEST(StateMachineTest, ResetVariablesSetsTheNewBattleValuesAndKeepsTheRest) {
  // 99 stands in the third slot for one that holds no trooper: it has to come out of the reset as
  // not alive, while 2 comes out as 1.
  for (int third : {2, 99}) {
    BattleRig rig;
    rig.open();
    // The fields that the reset sets start from other values than the ones expected below, so a
    // field left out shows up; the fields it must keep get values that a careless reset would
    // overwrite.
    V::life = -7;
    V::gametype = "Other";
    V::status = battle_status::kPlaying;
    V::currentscene = "game";
    V::shotside = "L";
    V::marinecount = 9;
    V::marinecountQ1 = V::marinecountQ2 = V::marinecountQ3 = V::marinecountQ4 = 3;
    V::marinekilled = 12;
    V::marinestotalQ1 = V::marinestotalQ2 = V::marinestotalQ3 = V::marinestotalQ4 = 4;
    V::marinestotal = 16;
    V::health = V::speed = V::shield = V::grenade = V::ghost = 5;
    V::laser = 0;
    V::rocket = 7;
    V::weapontype = "rocket";
    V::weaponchange = 1;
    V::trooper = 6;
    V::trooperstatus = trooper_status::kCloaked;
    V::squad = {4, 5, third};
    V::squadstatus = {0, 0, 0};
    // The arrays have ten places; the seven not named here are 0, as in the comparisons further
    // down.
    V::drovaksX = {1, 2, 3};
    V::drovaksZ = {4, 5, 6};
    V::drovakstype = {1, 2, 3};
    V::drovaksnum = {4, 3, 2};
    V::tropperX = 31;
    V::tropperZ = 2;
    V::tropperRotY = 45;
    V::livecamera = 1;

    rig.controller->ResetVariables();

    SCOPED_TRACE(third);
    EXPECT_EQ(V::life, 100);
    EXPECT_EQ(V::marinecount, 0);
    EXPECT_EQ(V::marinecountQ1 + V::marinecountQ2 + V::marinecountQ3 + V::marinecountQ4, 0);
    EXPECT_EQ(V::marinekilled, 0);
    for (int total : {V::marinestotalQ1, V::marinestotalQ2, V::marinestotalQ3, V::marinestotalQ4})
      EXPECT_EQ(total, 25);
    // Four quarters of 25 each. The total is a field of its own and has to agree with their sum.
    EXPECT_EQ(V::marinestotal, 100);
    // Set outright, not raised to a floor as in ResetPlayerStats: here 5 drops to 1 and, below, 7
    // rockets drop to 2.
    for (int charge : {V::health, V::speed, V::shield, V::grenade, V::ghost}) EXPECT_EQ(charge, 1);
    EXPECT_EQ(V::laser, 20);
    EXPECT_EQ(V::rocket, 2);
    EXPECT_EQ(V::weapontype, "normal");
    EXPECT_EQ(V::weaponchange, 0);
    EXPECT_EQ(V::trooperstatus, trooper_status::kReady);
    EXPECT_EQ(V::squadstatus, (std::array<int, 3>{1, 1, third == 99 ? 0 : 1}));
    EXPECT_EQ(V::drovaksX, (std::array<float, 10>{}));
    EXPECT_EQ(V::drovaksZ, (std::array<float, 10>{}));
    EXPECT_EQ(V::tropperX, 15.0f);
    EXPECT_EQ(V::tropperZ, 24.0f);
    EXPECT_EQ(V::tropperRotY, 0.0f);
    // Left as they were.
    EXPECT_EQ(V::gametype, "Other");
    // The status stays with the caller, which is how Reload can choose Starting after the reset.
    // The trooper stays 6 although no slot holds it; placing the next one overwrites it.
    EXPECT_EQ(V::status, battle_status::kPlaying);
    EXPECT_EQ(V::currentscene, "game");
    EXPECT_EQ(V::shotside, "L");
    EXPECT_EQ(V::trooper, 6);
    EXPECT_EQ(V::squad, (std::array<int, 3>{4, 5, third}));
    EXPECT_EQ(V::drovakstype, (std::array<int, 10>{1, 2, 3}));
    EXPECT_EQ(V::drovaksnum, (std::array<int, 10>{4, 3, 2}));
    EXPECT_EQ(V::livecamera, 1);
  }
}

TEST(StateMachineTest, OpeningStatus) {
  struct Case {
    const char* stored;
    int guide;
    const char* after_first_frame;
    bool guide_shown;
  };
  // Saved and Paused resume whatever the guide flag says. Otherwise the flag decides: with 1 the
  // guide is shown and the battle waits in NotStarted, even after a stored GameOver; with 0 the
  // first frame already reaches Playing.
  const Case cases[] = {{battle_status::kSaved, 1, battle_status::kLoading2, false},
                        {battle_status::kPaused, 0, battle_status::kLoading2, false},
                        {battle_status::kNotStarted, 1, battle_status::kNotStarted, true},
                        {battle_status::kGameOver, 1, battle_status::kNotStarted, true},
                        {battle_status::kNotStarted, 0, battle_status::kPlaying, false},
                        {battle_status::kPlaying, 0, battle_status::kPlaying, false}};
  for (const Case& c : cases) {
    BattleRig rig;
    V::status = c.stored;
    V::guide = c.guide;
    V::marinekilled = 7;
    rig.open();
    rig.frame();
    EXPECT_EQ(V::status, c.after_first_frame) << c.stored << c.guide;
    EXPECT_EQ(rig.guide->active_self(), c.guide_shown) << c.stored << c.guide;
    // The map and the shell give way to the guide, so exactly one of the two sides is on screen.
    EXPECT_EQ(rig.map->active_self(), !c.guide_shown);
    EXPECT_EQ(rig.shell->active_self(), !c.guide_shown);
    EXPECT_FALSE(rig.popup->active_self());
    EXPECT_FALSE(rig.popup3->active_self());
    EXPECT_EQ(rig.destroyed->text, "7");
    EXPECT_EQ(rig.remaining->text, "100");
    EXPECT_FALSE(rig.title->enabled);
    EXPECT_FALSE(rig.won->enabled);
    // Taken from the record at opening, so a battle taken up again starts counting at its 7 kills
    // and not at 0.
    EXPECT_EQ(rig.controller->startkillcount, 7);
  }
}

TEST(StateMachineTest, ASavedBattlePlaysAfterPointFourFiveSecondsWithTheTrooperPlaced) {
  BattleRig rig;
  V::status = battle_status::kSaved;
  V::tropperX = 31;
  V::tropperZ = 8;
  rig.open();
  rig.frame();
  EXPECT_EQ(V::status, battle_status::kLoading2);
  // The trooper comes in while the status is still Loading2, so the field is set before play
  // begins. 0.2 + 0.24 = 0.44 s is just short of the end of loading, and the 0.03 s after it
  // passes 0.45 s.
  rig.run(0.2);
  ASSERT_NE(rig.player(), nullptr);
  // x and z come from the record; the height is the same 0.1 as for any trooper placed in these
  // tests.
  EXPECT_EQ(rig.player()->position(), (Vec3{31, 0.1f, 8}));
  EXPECT_EQ(V::status, battle_status::kLoading2);
  rig.run(0.24);
  EXPECT_EQ(V::status, battle_status::kLoading2);
  rig.run(0.03);
  EXPECT_EQ(V::status, battle_status::kPlaying);
  EXPECT_TRUE(rig.controller->is_invoking("Spawn"));
}

TEST(StateMachineTest, ShootingSideChoosesSticksAndActionGroups) {
  // Only "R" means shooting with the right hand. Anything else, such as "x", is treated like "L",
  // so an odd stored value still yields two working sticks.
  for (const char* side : {"R", "L", "x"}) {
    BattleRig rig;
    V::shotside = side;
    rig.open();
    rig.frame();
    bool right = std::string(side) == "R";
    // The moving stick is on the side opposite the shooting one, and the action group shown is the
    // one of the shooting side.
    EXPECT_EQ(rig.controller->MoveThumbStick,
              rig.overlay->thumbstick(right ? "LeftThumbStick" : "RightThumbStick"));
    EXPECT_EQ(rig.controller->ShootThumbStick,
              rig.overlay->thumbstick(right ? "RightThumbStick" : "LeftThumbStick"));
    EXPECT_EQ(rig.actions_right->active_self(), right) << side;
    EXPECT_EQ(rig.actions_left->active_self(), !right) << side;
  }
}

TEST(StateMachineTest, AMissingOverlayOrMissingSticksAreSkipped) {
  {
    BattleRig rig;
    rig.open(false);
    // Both groups are on before the controller runs, so a side chosen in spite of the missing
    // overlay would show as one of them going off.
    rig.actions_left->set_active(true);
    rig.run(0.5);
    EXPECT_EQ(rig.controller->MoveThumbStick.get(), nullptr);
    EXPECT_TRUE(rig.actions_left->active_self());  // both groups keep their state
    EXPECT_TRUE(rig.actions_right->active_self());
    EXPECT_EQ(V::status, battle_status::kPlaying);
  }
  {
    BattleRig rig;
    rig.open(true, false);
    rig.run(0.5);
    // A view request must be carried out and marked as done even when there are no sticks to go
    // with it.
    V::livecamera = 11;
    rig.frame();
    EXPECT_EQ(V::livecamera, 1);
    EXPECT_NE(rig.player(), nullptr);
  }
}

TEST(StateMachineTest, LeavingFinishesOnADisabledControllerAfterOneSeventyFive) {
  BattleRig rig;
  rig.open();
  rig.run(1);
  V::marinekilled = 3;
  V::status = battle_status::kPaused;
  // What a real pause would have done, since the status was set by hand.
  rig.world.set_time_scale(0);
  rig.leave_control->GoingToTroopers();
  rig.frame();
  EXPECT_EQ(V::status, battle_status::kSaved);
  EXPECT_EQ(rig.world.time_scale(), 1);
  // A disabled controller gets no more frames, but its pending delayed calls still run; the second
  // step of leaving depends on that.
  EXPECT_FALSE(rig.controller->enabled);
  ObjectRef screen(rig.screen);
  // 1.73 s keeps the battle screen whole, and 0.03 s more passes 1.75 s. The old screen then goes
  // and the main one appears in the same step, so neither is found beside the other.
  rig.run(1.73);
  EXPECT_TRUE(screen);
  EXPECT_NE(rig.player(), nullptr);
  EXPECT_EQ(rig.world.find_with_tag("Main"), nullptr);
  rig.run(0.03);
  EXPECT_FALSE(screen);
  EXPECT_EQ(rig.world.find_with_tag("Player"), nullptr);
  EXPECT_NE(rig.world.find_with_tag("Main"), nullptr);
  EXPECT_EQ(V::currentscene, "main");
}

TEST(StateMachineTest, DelayedCallsStandStillWhilePaused) {
  BattleRig rig;
  rig.open();
  rig.run(0.25);
  // The fall is written by hand here: slot 1 down, the other two alive, so the replacement is
  // scheduled and not the defeat.
  V::squadstatus = {0, 1, 1};
  V::status = battle_status::kPlayerDead;
  rig.frame();
  ASSERT_EQ(V::status, battle_status::kReloadingPlayer);
  rig.world.set_time_scale(0);
  // Far longer than the 3 s delay. If the call counted real time, the next trooper would already
  // be in.
  rig.run(10);
  EXPECT_EQ(V::status, battle_status::kReloadingPlayer);
  rig.world.set_time_scale(1);
  // The full 3 s are still to be waited, as none of the 10 s counted.
  rig.run(3.02);
  EXPECT_EQ(V::status, battle_status::kPlaying);
  EXPECT_EQ(V::trooper, 1);
}

}  // namespace
}  // namespace vx
