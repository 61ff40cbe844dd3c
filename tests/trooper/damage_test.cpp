// Hits, heals, death and the squad slot it frees; the victory celebration;
// the cloak fades; jump and roll; operations on a trooper already replaced.
#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "state/battle_status.hpp"
#include "state/trooper_status.hpp"
#include "tests/trooper/trooper_rig.hpp"

namespace vx {
namespace {

using test::TrooperRig;

TEST(DamageTest, HitsAndHealsAreIgnoredWhenTheyCannotLand) {
  struct Case {
    const char* status;
    int trooperstatus;
    int amount;
    int life_before;
    int life_after;
  };
  // Trooper status 6 blocks heals as well as hits, and both game-over states block hits, but a
  // paused battle does not. A heal stops at 100, so 95 + 20 gives 100, and a cloaked trooper (3)
  // can still be hurt.
  const Case cases[] = {
      {battle_status::kPlaying, 1, 30, 100, 70},      {battle_status::kPlaying, 6, 30, 100, 100},
      {battle_status::kPlaying, 6, -20, 50, 50},      {battle_status::kGameOver, 1, 30, 100, 100},
      {battle_status::kGameOverWon, 1, 30, 100, 100}, {battle_status::kPaused, 1, 30, 100, 70},
      {battle_status::kPlaying, 1, -20, 95, 100},     {battle_status::kPlaying, 3, 10, 40, 30},
  };
  for (const Case& c : cases) {
    TrooperRig rig;
    rig.make_trooper();
    TheVariables::status = c.status;
    TheVariables::trooperstatus = c.trooperstatus;
    TheVariables::life = c.life_before;
    // 42 matches no life value in the table, so it shows whether the bar was written: an ignored
    // call leaves 42, while one that lands sets the bar to the new life.
    rig.slider->value = 42;
    rig.control->TakeDamage(c.amount);
    EXPECT_EQ(TheVariables::life, c.life_after) << c.status << " " << c.trooperstatus;
    float slider = c.life_after == c.life_before && c.amount != 0 ? 42.0f : c.life_after;
    EXPECT_EQ(rig.slider->value, slider) << c.status << " " << c.trooperstatus;
  }
}

TEST(DamageTest, AHitToExactlyZeroKillsOnce) {
  TrooperRig rig;
  rig.make_trooper();
  TheVariables::squad = {0, 1, 2};
  TheVariables::squadstatus = {1, 1, 1};
  TheVariables::trooper = 0;
  TheVariables::life = 25;
  // 25 - 25 leaves exactly 0, which already counts as death; life need not go below zero.
  rig.control->TakeDamage(25);
  EXPECT_EQ(TheVariables::life, 0);
  EXPECT_TRUE(rig.control->isDead);
  EXPECT_FALSE(rig.control->enabled);
  EXPECT_EQ(TheVariables::status, battle_status::kPlayerDead);
  EXPECT_EQ(TheVariables::trooperstatus, trooper_status::kFallen);
  EXPECT_EQ(TheVariables::squadstatus, (std::array<int, 3>{0, 1, 1}));
  // Either death animation may be chosen, so the two counts are added and the sum must be one.
  EXPECT_EQ(rig.anim->trigger_count("Die") + rig.anim->trigger_count("Die2"), 1);
  EXPECT_EQ(rig.audio->played_clip(), "dying");

  // Later hits still count and move the bar, but there is no second death.
  rig.control->TakeDamage(10);
  // Life has no floor here: 0 - 10 gives -10. The PlayerDead status does not block hits the way
  // the game-over states do.
  EXPECT_EQ(TheVariables::life, -10);
  EXPECT_EQ(rig.slider->value, 0);  // the bar bottoms out
  EXPECT_EQ(TheVariables::squadstatus, (std::array<int, 3>{0, 1, 1}));
  EXPECT_EQ(rig.anim->trigger_count("Die") + rig.anim->trigger_count("Die2"), 1);

  // A fallen trooper's hooks are off: it neither fires nor moves.
  rig.world.input().set_fire_source(true);
  // Set back to playing so that a stopped battle cannot be the reason why no shot appears.
  TheVariables::status = battle_status::kPlaying;
  rig.frame(5);
  EXPECT_EQ(rig.active_shots(), 0);
}

TEST(DamageTest, DeathMarksTheFirstLivingSlotHoldingTheTrooper) {
  struct Case {
    std::array<int, 3> squad;
    std::array<int, 3> alive;
    int trooper;
    std::array<int, 3> after;
  };
  // With squad {0, 1, 0} and the first slot already down, trooper 0 clears the third slot. Trooper
  // 6 is in no slot of {3, 4, 5}, and then the last slot is cleared, or stays cleared if it
  // already was.
  const Case cases[] = {
      {{0, 1, 0}, {1, 1, 1}, 0, {0, 1, 1}}, {{0, 1, 0}, {0, 1, 1}, 0, {0, 1, 0}},
      {{0, 1, 0}, {0, 1, 1}, 1, {0, 0, 1}}, {{0, 0, 2}, {0, 1, 1}, 0, {0, 0, 1}},
      {{3, 4, 5}, {1, 1, 1}, 6, {1, 1, 0}}, {{3, 4, 5}, {1, 1, 0}, 6, {1, 1, 0}},
      {{2, 2, 2}, {0, 0, 1}, 2, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    TrooperRig rig;
    rig.make_trooper();
    TheVariables::squad = c.squad;
    TheVariables::squadstatus = c.alive;
    TheVariables::trooper = c.trooper;
    // More than the full life of 100, so each row ends in a death.
    rig.control->TakeDamage(200);
    EXPECT_EQ(TheVariables::squadstatus, c.after) << c.trooper;
  }
}

TEST(CelebrationTest, TheCloseCameraSwingsRoundAndTravelsOverTheDuration) {
  TrooperRig rig;
  TheVariables::livecamera = 1;
  rig.make_trooper();
  TheVariables::status = battle_status::kGameOverWon;
  rig.frame();
  EXPECT_TRUE(rig.control->isWon);
  EXPECT_FALSE(rig.control->isCelebrating);
  // The win is noticed in a single frame; the countdown must go on after the status has moved to
  // game over.
  TheVariables::status = battle_status::kGameOver;
  rig.frame(59);
  EXPECT_FALSE(rig.control->isCelebrating);
  rig.frame();  // one second after the win was noticed
  ASSERT_TRUE(rig.control->isCelebrating);
  EXPECT_EQ(TheVariables::livecamera, 22);
  EXPECT_FLOAT_EQ(rig.control->winstarty, 2);
  EXPECT_FLOAT_EQ(rig.control->winstartz, 3.5f);
  // Turning the forward vector by the eye's rotation gives the viewing direction; a z near -1
  // means about half a turn.
  Vec3 turned = rig.eye->local_rotation() * Vec3{0, 0, 1};
  EXPECT_LT(turned.z, -0.9f);  // it looks back at the trooper
  const double began = rig.control->startTime;

  struct Probe {
    double after;
    float y, z;
  };
  // The eye goes from y 2 to 9 and from z 3.5 to 15.75 in 19 seconds. Halfway, at 9.5, that gives
  // y = (2 + 9) / 2 = 5.5 and z = (3.5 + 15.75) / 2 = 9.625; at 25 seconds it still rests at the
  // end.
  const Probe probes[] = {{9.5, 5.5f, 9.625f}, {19.0, 9, 15.75f}, {25.0, 9, 15.75f}};
  for (const Probe& p : probes) {
    while (rig.world.time().time < began + p.after - 1e-9) rig.frame();
    // The eye rises about 7 / 19 / 60 = 0.006 a frame on average, so the tolerance absorbs a probe
    // that falls a frame off.
    EXPECT_NEAR(rig.eye->local_position().y, p.y, 0.02f) << p.after;
    EXPECT_NEAR(rig.eye->local_position().z, p.z, 0.03f) << p.after;
    EXPECT_EQ(rig.eye->local_position().x, 0);
  }
  // The two win animations are counted together, so just the total is pinned: two over the whole
  // run, however long the celebration lasts.
  EXPECT_EQ(rig.anim->trigger_count("Won") + rig.anim->trigger_count("Won2"), 2);
  EXPECT_EQ(rig.audio->play_count(), 2u);
  EXPECT_EQ(rig.audio->played_clip(), "won");
}

TEST(CelebrationTest, WinningInTheCloseViewKeepsTheView) {
  TrooperRig rig;
  TheVariables::livecamera = 2;
  rig.make_trooper();
  TheVariables::status = battle_status::kGameOverWon;
  rig.frame();
  TheVariables::status = battle_status::kGameOver;
  // The first 60 frames are the wait, which leaves about a second of travel, enough to lift the
  // eye above its starting height of 2.
  rig.frame(120);
  EXPECT_TRUE(rig.control->isCelebrating);
  EXPECT_EQ(TheVariables::livecamera, 2);
  EXPECT_GT(rig.eye->local_position().y, 2);
}

TEST(CloakTest, FadesTakeThirtyFourFramesAndOutliveTheBehaviour) {
  for (bool with_headset : {true, false}) {
    TrooperRig rig;
    rig.make_trooper({15, 0.1f, 24}, 0, with_headset);
    TheVariables::trooperstatus = trooper_status::kCloakRequested;
    rig.frame();
    // The status and the materials change in the request frame itself; the frames after it just
    // fade the tint.
    EXPECT_EQ(TheVariables::trooperstatus, trooper_status::kCloaked);
    MeshRenderer* body = rig.body_part->get<MeshRenderer>();
    MeshRenderer* head = rig.body_part->find_child("Head")->get<MeshRenderer>();
    EXPECT_EQ(body->material, rig.cloak);
    EXPECT_EQ(head->material, rig.cloak);
    EXPECT_EQ(rig.gun_part->get<MeshRenderer>()->material, rig.cloak);
    if (with_headset) {
      EXPECT_FALSE(rig.headset->active_self());
    }
    rig.control->enabled = false;  // a fall does not stop a running fade
    // Starts at 1 because the request frame has already run. The limit of 100 ends the loop if the
    // fade never finishes.
    int frames = 1;
    while (rig.control->running_sequences() > 0 && frames < 100) {
      rig.frame();
      ++frames;
    }
    EXPECT_EQ(frames, 35) << "the request frame and 34 fade frames";
    EXPECT_NEAR(rig.cloak->tint.r, 0.49f, 1e-3f);
    EXPECT_EQ(rig.cloak->tint.a, 1);
    EXPECT_EQ(TheVariables::trooperstatus, trooper_status::kCloaked);

    // The uncloak request is read by the per-frame work, so it needs the
    // behaviour on; its fade then runs on whatever happens to the behaviour.
    rig.control->enabled = true;
    TheVariables::trooperstatus = trooper_status::kUncloakRequested;
    rig.frame();
    EXPECT_EQ(TheVariables::trooperstatus, trooper_status::kUncloaking);
    rig.control->enabled = false;
    // Uncloaking swaps at the end, not at the start: after the request frame and 33 more, the
    // cloak material is still on. The next frame restores the skin, shows the headset and sets the
    // trooper ready, all together.
    rig.frame(33);
    EXPECT_EQ(body->material, rig.cloak);
    EXPECT_EQ(TheVariables::trooperstatus, trooper_status::kUncloaking);
    rig.frame();
    EXPECT_EQ(body->material, rig.skin);
    EXPECT_EQ(head->material, rig.skin);
    EXPECT_EQ(rig.gun_part->get<MeshRenderer>()->material, rig.skin);
    if (with_headset) {
      EXPECT_TRUE(rig.headset->active_self());
    }
    EXPECT_EQ(TheVariables::trooperstatus, trooper_status::kReady);
    // The fade back ends just above 1 and is not clamped to it.
    EXPECT_NEAR(rig.cloak->tint.r, 1.01f, 1e-3f);
  }
}

TEST(CloakTest, PartsWithTheirOwnMaterialGetItBack) {
  TrooperRig rig;
  rig.make_trooper({15, 0.1f, 24}, 0, false);
  // A belt of its own colour on the body.
  Object& belt = rig.world.create("Belt", rig.body_part);
  auto& belt_renderer = belt.add<MeshRenderer>();
  auto leather = std::make_shared<Material>();
  // A material other than the skin shows that the original is remembered for each renderer;
  // putting one shared skin back everywhere would fail here.
  belt_renderer.material = leather;
  TheVariables::trooperstatus = trooper_status::kCloakRequested;
  // 40 frames cover the request frame and the 34 fade frames with some to spare.
  rig.frame(40);
  EXPECT_EQ(belt_renderer.material, rig.cloak);
  TheVariables::trooperstatus = trooper_status::kUncloakRequested;
  rig.frame(40);
  EXPECT_EQ(TheVariables::trooperstatus, trooper_status::kReady);
  EXPECT_EQ(belt_renderer.material, leather);
  EXPECT_EQ(rig.body_part->get<MeshRenderer>()->material, rig.skin);
}

TEST(MovesTest, JumpAndRollTriggers) {
  struct Case {
    int view;
    float vertical;
    const char* trigger;
  };
  // The backward roll needs both view 2 and a positive vertical value. In view 2 a value of 0 or
  // -1 rolls forward, as does 1 in views 1 and 11.
  const Case cases[] = {{2, 1, "RollBackward"},
                        {2, -1, "RollForward"},
                        {2, 0, "RollForward"},
                        {1, 1, "RollForward"},
                        {11, 1, "RollForward"}};
  for (const Case& c : cases) {
    TrooperRig rig;
    rig.make_trooper();
    TheVariables::livecamera = c.view;
    rig.control->verticalval = c.vertical;
    rig.control->RollForward();
    EXPECT_EQ(rig.anim->last_trigger(), c.trigger) << c.view << " " << c.vertical;
  }
  TrooperRig rig;
  rig.make_trooper();
  rig.control->Jumping();
  EXPECT_EQ(rig.anim->last_trigger(), "Jump");
}

// Removes the trooper during its own frame and then calls it, as a shot
// landing in the frame of a replacement would.
class Replacer : public Behaviour {
 public:
  PlayerController* target = nullptr;
  void update() override {
    if (target == nullptr) return;
    // The object is removed at the end of the frame, so the pointer can still be used for the
    // calls below. 500 is far more than the life of 100, so a hit that got through would show as a
    // death.
    world().destroy(target->object());
    target->TakeDamage(500);
    target->firingbullets();
    target->LoadGun();
    target->Jumping();
    // Cleared because the trooper is gone by the next frame, when this update runs again.
    target = nullptr;
  }
};

TEST(DamageTest, AReplacedTrooperChangesNothingAndLogsOnce) {
  int warnings = 0;
  // The sink holds a reference to the local counter, so the earlier sink must be put back before
  // the test returns.
  auto previous = log::set_sink([&](LogLevel level, std::string_view) {
    if (level == LogLevel::warning) ++warnings;
  });
  TrooperRig rig;
  rig.make_trooper();
  TheVariables::life = 100;
  rig.world.create("Replacer").add<Replacer>().target = rig.control;
  // Plays and triggers are compared with counts taken before the frame, so whatever making the
  // trooper caused does not matter.
  std::uint32_t plays = rig.audio->play_count();
  Animator* anim = rig.anim;
  int triggers = anim->trigger_count("Jump") + anim->trigger_count("LoadGun");
  AudioSource* audio = rig.audio;
  // Proves that the probe ran; without it, a check that was never called would pass unnoticed.
  bool checked = false;
  // Inspect before the end of the frame removes the trooper.
  class Probe : public Behaviour {
   public:
    std::function<void()> check;
    void update() override {
      if (check) check();
      // Runs once, since the audio and animator pointers it uses do not outlive this frame.
      check = nullptr;
    }
  };
  // The check tells something only if Replacer has already updated in the same frame.
  rig.world.create("Probe").add<Probe>().check = [&] {
    EXPECT_EQ(audio->play_count(), plays);
    EXPECT_EQ(anim->trigger_count("Jump") + anim->trigger_count("LoadGun"), triggers);
    checked = true;
  };
  rig.frame();
  EXPECT_TRUE(checked);
  EXPECT_EQ(TheVariables::life, 100);
  EXPECT_EQ(TheVariables::status, battle_status::kPlaying);
  EXPECT_EQ(rig.active_shots(), 0);
  // Four calls reach the removed trooper, but together they may log just one warning.
  EXPECT_EQ(warnings, 1);
  log::set_sink(previous);
}

}  // namespace
}  // namespace vx
