// The power-up buttons: when each may be used, what it spends, what it does
// to the trooper and the buttons, and when its effect ends.
#include <gtest/gtest.h>

#include <string>

#include "state/battle_status.hpp"
#include "state/trooper_status.hpp"
#include "tests/powerups/power_up_rig.hpp"

namespace vx {
namespace {

using V = TheVariables;
using test::kLaserBlue;
using test::kRocketOrange;
using test::PowerUpRig;

// Presses the power-up operations directly on a small hand-built HUD and checks what they spend,
// change and later undo. A rig supplies the trooper, the buttons and the sound source; a test sets
// the global state, presses, and runs frames up to just before and just after a delayed ending.
// The charges, life, battle status and trooper status are shared variables, so a case that needs a
// clean start builds its own rig. Shield, speed and ghost end on timers, and the two weapons share
// a table of cases. Colours are compared channel by channel with the helper here.
void expect_color(const Color& actual, Color expected) {
  EXPECT_FLOAT_EQ(actual.r, expected.r);
  EXPECT_FLOAT_EQ(actual.g, expected.g);
  EXPECT_FLOAT_EQ(actual.b, expected.b);
  EXPECT_FLOAT_EQ(actual.a, expected.a);
}

TEST(PowerUpsTest, ButtonsShowTheChargesAndTheSoundSourceIsFound) {
  // The charges are set through the rig's hook because the counters are filled while the rig is
  // being built; setting them afterwards would be too late for these checks.
  PowerUpRig rig([] {
    V::health = 2;
    V::shield = 3;
    V::speed = 4;
    V::laser = 25;
    V::rocket = 6;
    V::ghost = 7;
  });
  EXPECT_EQ(rig.counter("HealthBtn").text, "2");
  EXPECT_EQ(rig.counter("ShieldBtn").text, "3");
  EXPECT_EQ(rig.counter("SpeedBtn").text, "4");
  EXPECT_EQ(rig.counter("LaserBtn").text, "25");
  EXPECT_EQ(rig.counter("RocketBtn").text, "6");
  EXPECT_EQ(rig.counter("GhostBtn").text, "7");
  // The caption, the second text of each button, is left alone.
  EXPECT_EQ(rig.world.find("HealthBtnLabel")->get<Text>()->text, "HealthBtn");
  EXPECT_EQ(rig.power->audio.get(), rig.sound);
  EXPECT_EQ(rig.power->player.get(), rig.trooper);
}

TEST(PowerUpsTest, HealthHealsUpToFullAndSpendsACharge) {
  PowerUpRig rig;
  V::health = 3;
  // The rig heals 30 a press: 60 becomes 90, and the second press stops at 100.
  V::life = 60;
  rig.power->PowerUpHealth();
  EXPECT_EQ(V::life, 90);
  EXPECT_EQ(V::health, 2);
  EXPECT_EQ(rig.counter("HealthBtn").text, "2");
  EXPECT_FLOAT_EQ(rig.slider->value, 90);
  EXPECT_EQ(rig.sound->played_clip(), "powerup");
  // After a press, `text` refers to the counter that press has written.
  EXPECT_EQ(rig.power->text.get(), &rig.counter("HealthBtn"));
  rig.power->PowerUpHealth();
  EXPECT_EQ(V::life, 100);  // 120 capped
  EXPECT_EQ(V::health, 1);
}

TEST(PowerUpsTest, HealthRefusedChangesNothing) {
  struct Case {
    const char* why;
    std::string status;
    int life;
    int charges;
  };
  // Each row breaks one condition and leaves the others met, so a refusal can be traced to that
  // condition.
  const Case cases[] = {
      {"full health", battle_status::kPlaying, 100, 2},
      {"no charges", battle_status::kPlaying, 50, 0},
      {"paused", battle_status::kPaused, 50, 2},
      {"battle over", battle_status::kGameOver, 50, 2},
  };
  for (const Case& c : cases) {
    PowerUpRig rig;
    V::status = c.status;
    V::life = c.life;
    V::health = c.charges;
    rig.power->PowerUpHealth();
    EXPECT_EQ(V::life, c.life) << c.why;
    EXPECT_EQ(V::health, c.charges) << c.why;
    EXPECT_EQ(rig.sound->play_count(), 0u) << c.why;
  }
}

TEST(PowerUpsTest, HealthWhileInvulnerableSpendsAChargeAndHealsNothing) {
  PowerUpRig rig;
  V::life = 50;
  V::health = 2;
  V::trooperstatus = trooper_status::kCannotBeHit;
  rig.power->PowerUpHealth();
  EXPECT_EQ(V::life, 50);
  // The button refuses at full life but does not look at invulnerability: the charge is spent, and
  // the healing is then turned down by the trooper's state.
  EXPECT_EQ(V::health, 1);
}

TEST(PowerUpsTest, HealthWithNobodyOnTheFieldKeepsTheCharge) {
  PowerUpRig rig;
  V::life = 50;
  rig.world.destroy(*rig.trooper);
  // A frame passes so that the trooper is really gone before the press.
  rig.frame();
  rig.power->PowerUpHealth();
  EXPECT_EQ(V::health, 1);
  EXPECT_EQ(V::life, 50);
}

// Between a fall and the next trooper's entry nobody stands on the field:
// the buttons that act on the trooper are refused and spend nothing.
TEST(PowerUpsTest, TrooperPowerUpsWithNobodyOnTheFieldSpendNothing) {
  struct Case {
    const char* operation;
    int* charges;
    const char* ending;
  };
  // The operations are called by name so that one loop covers them all. A null pointer marks jump
  // and roll, which have no charges.
  const Case cases[] = {
      {"PowerUpShield", &V::shield, "ShieldDone"}, {"PowerUpSpeed", &V::speed, "SpeedDone"},
      {"PowerUpGhost", &V::ghost, "GhostDone"},    {"Jumping", nullptr, "JumpingEnd"},
      {"Rolling", nullptr, "RollingEnd"},
  };
  for (const Case& c : cases) {
    PowerUpRig rig;
    if (c.charges != nullptr) *c.charges = 2;
    rig.world.destroy(*rig.trooper);
    rig.frame();
    ASSERT_EQ(rig.power->player.get(), nullptr);
    ASSERT_TRUE(rig.power->call(c.operation));
    if (c.charges != nullptr) {
      EXPECT_EQ(*c.charges, 2) << c.operation;
    }
    EXPECT_EQ(V::trooperstatus, trooper_status::kReady) << c.operation;
    EXPECT_FALSE(rig.power->isShield) << c.operation;
    EXPECT_FALSE(rig.power->isSpeed) << c.operation;
    EXPECT_FALSE(rig.power->isGhost) << c.operation;
    // No delayed end may be left waiting, since it would act on whichever trooper stands there
    // when it falls due.
    EXPECT_FALSE(rig.power->is_invoking(c.ending)) << c.operation;
    EXPECT_EQ(rig.sound->play_count(), 0u) << c.operation;
  }
}

// A trooper without a shield object is protected all the same; only the
// look is missing.
TEST(PowerUpsTest, ShieldWithoutAShieldObjectStillProtects) {
  PowerUpRig rig;
  // An empty reference stands for the missing object. The protection itself is the trooper status,
  // which needs no object.
  rig.control->shield = ObjectRef();
  V::shield = 2;
  rig.power->PowerUpShield();
  EXPECT_EQ(V::trooperstatus, trooper_status::kCannotBeHit);
  EXPECT_EQ(V::shield, 1);
  EXPECT_TRUE(rig.power->isShield);
  rig.control->TakeDamage(40);
  EXPECT_EQ(V::life, 100);
  rig.run(5.1);
  EXPECT_EQ(V::trooperstatus, trooper_status::kReady);
  EXPECT_FALSE(rig.power->isShield);
  // Together with the 5.1 s above this is 5.5 s, past the shield time and the 0.3 s switch-off, so
  // the blow that follows must count: 100 - 40 = 60.
  rig.run(0.4);
  rig.control->TakeDamage(40);
  EXPECT_EQ(V::life, 60);
}

TEST(PowerUpsTest, ShieldMakesTheTrooperUnhittableThenGoesAway) {
  PowerUpRig rig;
  V::shield = 2;
  rig.power->PowerUpShield();
  EXPECT_TRUE(rig.shield->active_self());
  EXPECT_TRUE(rig.effect->on);
  EXPECT_EQ(V::trooperstatus, trooper_status::kCannotBeHit);
  EXPECT_EQ(V::shield, 1);
  EXPECT_EQ(rig.counter("ShieldBtn").text, "1");
  EXPECT_EQ(rig.image("ShieldBtn").sprite, "Fill");
  EXPECT_TRUE(rig.power->isShield);
  EXPECT_EQ(rig.sound->play_count(), 1u);

  rig.control->TakeDamage(40);
  EXPECT_EQ(V::life, 100);

  // The button drains over the shield's five seconds.
  rig.run(2.5);
  // Half of the five seconds leaves half of the image; the tolerance of 0.02 equals a tenth of a
  // second of draining.
  EXPECT_NEAR(rig.image("ShieldBtn").fill_amount, 0.5f, 0.02f);
  // Brings the total to 4.9 s, just inside the shield time; the next 0.2 s crosses it.
  rig.run(2.4);
  EXPECT_EQ(V::trooperstatus, trooper_status::kCannotBeHit);
  EXPECT_TRUE(rig.effect->on);
  rig.run(0.2);
  EXPECT_EQ(V::trooperstatus, trooper_status::kReady);
  EXPECT_FALSE(rig.effect->on);
  EXPECT_FALSE(rig.power->isShield);
  EXPECT_EQ(rig.image("ShieldBtn").sprite, "Border");
  EXPECT_FLOAT_EQ(rig.image("ShieldBtn").fill_amount, 1);
  // One sound at the start and one at the end, unlike the speed boost, which ends in silence.
  EXPECT_EQ(rig.sound->play_count(), 2u);
  // The object stays while its switch-off plays, 0.3 s.
  EXPECT_TRUE(rig.shield->active_self());
  rig.run(0.35);
  EXPECT_FALSE(rig.shield->active_self());

  rig.control->TakeDamage(40);
  EXPECT_EQ(V::life, 60);
}

TEST(PowerUpsTest, ShieldRefusedChangesNothing) {
  struct Case {
    const char* why;
    std::string status;
    int trooperstatus;
    int charges;
  };
  // The rows give the trooper status as numbers: 3 and 2 are the cloak and its request, 1 is
  // ready, 0 is fallen.
  const Case cases[] = {
      {"cloaked", battle_status::kPlaying, 3, 1},
      {"cloak requested", battle_status::kPlaying, 2, 1},
      {"no charges", battle_status::kPlaying, 1, 0},
      {"paused", battle_status::kPaused, 1, 1},
      {"fallen", battle_status::kPlayerDead, 0, 1},
  };
  for (const Case& c : cases) {
    PowerUpRig rig;
    V::status = c.status;
    V::trooperstatus = c.trooperstatus;
    V::shield = c.charges;
    rig.power->PowerUpShield();
    EXPECT_EQ(V::trooperstatus, c.trooperstatus) << c.why;
    EXPECT_EQ(V::shield, c.charges) << c.why;
    EXPECT_FALSE(rig.shield->active_self()) << c.why;
    EXPECT_FALSE(rig.power->isShield) << c.why;
  }
}

TEST(PowerUpsTest, ShieldCannotBeStackedEvenAfterAJumpEndedItsProtection) {
  PowerUpRig rig;
  V::shield = 3;
  rig.power->PowerUpShield();
  // The jump sets the same status as the shield and has its own end after 0.8 s, which sets ready
  // without regard to the shield's remaining time.
  rig.power->Jumping();
  rig.run(0.85);
  // The jump's end makes the trooper hittable while the shield still shows.
  EXPECT_EQ(V::trooperstatus, trooper_status::kReady);
  EXPECT_TRUE(rig.effect->on);
  rig.control->TakeDamage(10);
  EXPECT_EQ(V::life, 90);
  rig.power->PowerUpShield();
  // The first press took one of three charges and this one none. The trooper is ready again, so it
  // is the running shield that refuses the press, not the status.
  EXPECT_EQ(V::shield, 2);
  EXPECT_EQ(V::trooperstatus, trooper_status::kReady);
}

TEST(PowerUpsTest, SpeedBoostsTheTrooperAndItsAnimationsThenEnds) {
  PowerUpRig rig;
  V::speed = 2;
  rig.power->PowerUpSpeed();
  EXPECT_FLOAT_EQ(rig.control->speed, 7);  // 4 x 1.75
  EXPECT_FLOAT_EQ(rig.anim->speed, 1.75f);
  // The speed from before the boost is kept here, to be put back when the boost ends.
  EXPECT_FLOAT_EQ(rig.power->speedorig, 4);
  EXPECT_EQ(V::speed, 1);
  EXPECT_EQ(rig.counter("SpeedBtn").text, "1");
  EXPECT_EQ(rig.image("SpeedBtn").sprite, "Fill");
  EXPECT_EQ(rig.sound->played_clip(), "powerup");

  // A second press while it runs does nothing.
  rig.power->PowerUpSpeed();
  EXPECT_EQ(V::speed, 1);
  // A second boost on top would give 7 x 1.75 = 12.25, and the speed kept for the end would no
  // longer be the trooper's own 4.
  EXPECT_FLOAT_EQ(rig.control->speed, 7);

  // Four seconds of draining, then half a second empty before it ends.
  rig.run(4.1);
  EXPECT_FLOAT_EQ(rig.image("SpeedBtn").fill_amount, 0);
  EXPECT_TRUE(rig.power->isSpeed);
  // The boost ends at 4.5 s; this brings the total to 4.6 s.
  rig.run(0.5);
  EXPECT_FALSE(rig.power->isSpeed);
  EXPECT_FLOAT_EQ(rig.control->speed, 4);
  EXPECT_FLOAT_EQ(rig.anim->speed, 1);
  EXPECT_EQ(rig.image("SpeedBtn").sprite, "Border");
  EXPECT_FLOAT_EQ(rig.image("SpeedBtn").fill_amount, 1);
  EXPECT_EQ(rig.sound->play_count(), 1u);  // the end is silent
}

// A trooper taken off the field during its boost (a replay, say) takes the
// boost along: the trooper after it keeps its own speed.
TEST(PowerUpsTest, SpeedBoostLeavesTheFieldWithItsTrooper) {
  PowerUpRig rig;
  rig.power->PowerUpSpeed();
  rig.world.destroy(*rig.trooper);
  rig.make_trooper();
  // Different from the first trooper's 4, so an end that put the old speed back would be noticed.
  rig.control->speed = 3;
  // Finding a new trooper is the moment at which the old one's boost is closed, button included.
  rig.power->FindPlayer();
  EXPECT_FALSE(rig.power->isSpeed);
  EXPECT_EQ(rig.image("SpeedBtn").sprite, "Border");
  // Longer than the 4.5 s a boost lasts, so a leftover end would have run by now.
  rig.run(5);
  EXPECT_FLOAT_EQ(rig.control->speed, 3);
  EXPECT_FLOAT_EQ(rig.anim->speed, 1);
}

TEST(PowerUpsTest, SpeedRefusedWithoutChargesOrOutsidePlay) {
  for (const char* status : {battle_status::kPlaying, battle_status::kPaused}) {
    PowerUpRig rig;
    V::status = status;
    // During play the charges are missing, while paused one is there, so each pass has a single
    // reason for refusal. The comparison goes through std::string to compare text rather than
    // pointers.
    V::speed = std::string(status) == battle_status::kPlaying ? 0 : 1;
    int before = V::speed;
    rig.power->PowerUpSpeed();
    EXPECT_EQ(V::speed, before) << status;
    EXPECT_FLOAT_EQ(rig.control->speed, 4) << status;
  }
}

TEST(PowerUpsTest, GhostCloaksAndUncloaksThroughTheTrooper) {
  PowerUpRig rig;
  rig.power->PowerUpGhost();
  // The button sets only the request. The trooper turns it into the cloak in its next frame, so
  // both states are checked in turn.
  EXPECT_EQ(V::trooperstatus, trooper_status::kCloakRequested);
  EXPECT_EQ(V::ghost, 0);
  EXPECT_EQ(rig.counter("GhostBtn").text, "0");
  EXPECT_EQ(rig.image("GhostBtn").sprite, "Fill");
  EXPECT_EQ(rig.sound->played_clip(), "ghost");
  rig.frame();
  EXPECT_EQ(V::trooperstatus, trooper_status::kCloaked);  // the trooper took the request
  // Cloaked, the shield and a second cloak are refused.
  rig.power->PowerUpShield();
  EXPECT_FALSE(rig.power->isShield);

  // The ghost runs for its 6 s and another half second. With the frame above this is about 6.42 s,
  // still cloaked, and the next 0.15 s passes 6.5.
  rig.run(6.4);
  EXPECT_EQ(V::trooperstatus, trooper_status::kCloaked);
  EXPECT_TRUE(rig.power->isGhost);
  rig.run(0.15);
  EXPECT_FALSE(rig.power->isGhost);
  EXPECT_EQ(rig.image("GhostBtn").sprite, "Border");
  // One sound for the cloak and one for its end; the refused shield press made none.
  EXPECT_EQ(rig.sound->play_count(), 2u);
  EXPECT_EQ(V::trooperstatus, trooper_status::kUncloaking);  // uncloak requested, then taken
  rig.run(1);
  EXPECT_EQ(V::trooperstatus, trooper_status::kReady);
}

TEST(PowerUpsTest, GhostRefusedWhileShieldedOrWithoutCharges) {
  {
    PowerUpRig rig;
    rig.power->PowerUpShield();
    rig.power->PowerUpGhost();
    // The charge is kept, and the shield's status must stay as it is: a cloak request written over
    // it would end the protection early.
    EXPECT_EQ(V::ghost, 1);
    EXPECT_EQ(V::trooperstatus, trooper_status::kCannotBeHit);
  }
  {
    PowerUpRig rig;
    V::ghost = 0;
    rig.power->PowerUpGhost();
    EXPECT_EQ(V::trooperstatus, trooper_status::kReady);
    EXPECT_FALSE(rig.power->isGhost);
  }
}

TEST(PowerUpsTest, JumpAndRollProtectForEightTenthsOfASecond) {
  struct Case {
    const char* operation;
    const char* trigger;
  };
  // Both operations share their timing and protection and differ only in the animation trigger
  // they fire.
  for (const Case& c : {Case{"Jumping", "Jump"}, Case{"Rolling", "RollForward"}}) {
    PowerUpRig rig;
    ASSERT_TRUE(rig.power->call(c.operation));
    EXPECT_EQ(V::trooperstatus, trooper_status::kCannotBeHit) << c.operation;
    EXPECT_EQ(rig.anim->trigger_count(c.trigger), 1) << c.operation;
    rig.control->TakeDamage(30);
    EXPECT_EQ(V::life, 100) << c.operation;
    // 0.75 s lies just inside the protection of 0.8 s, and the next tenth lies past it.
    rig.run(0.75);
    EXPECT_EQ(V::trooperstatus, trooper_status::kCannotBeHit) << c.operation;
    rig.run(0.1);
    EXPECT_EQ(V::trooperstatus, trooper_status::kReady) << c.operation;
  }
}

TEST(PowerUpsTest, JumpWorksOutsidePlayButNotForAFallenTrooper) {
  {
    PowerUpRig rig;
    // Jumping does not need a running battle, only a trooper who has not fallen.
    V::status = battle_status::kNotStarted;
    rig.power->Jumping();
    EXPECT_EQ(V::trooperstatus, trooper_status::kCannotBeHit);
    EXPECT_EQ(rig.anim->trigger_count("Jump"), 1);
  }
  {
    PowerUpRig rig;
    V::trooperstatus = trooper_status::kFallen;
    rig.power->Rolling();
    rig.power->Jumping();
    EXPECT_EQ(V::trooperstatus, trooper_status::kFallen);
    EXPECT_EQ(rig.anim->trigger_count("Jump"), 0);
    // Longer than the 0.8 s of a jump, so an end scheduled by mistake would have turned the fallen
    // trooper to ready.
    rig.run(1);
    EXPECT_EQ(V::trooperstatus, trooper_status::kFallen);
  }
}

TEST(PowerUpsTest, JumpWhileCloakedEndsInReadyAndTheGhostButtonWorksAgain) {
  PowerUpRig rig;
  V::ghost = 2;
  rig.power->PowerUpGhost();
  rig.frame();
  rig.power->Jumping();
  rig.run(0.85);
  EXPECT_EQ(V::trooperstatus, trooper_status::kReady);
  // The jump's end sets ready although the ghost's own time is not over, so the flag and the
  // status differ here.
  EXPECT_TRUE(rig.power->isGhost);
  rig.power->PowerUpGhost();
  EXPECT_EQ(V::trooperstatus, trooper_status::kCloakRequested);
  // The second cloak is accepted because the button goes by the trooper's status, not by isGhost.
  // It spends the last charge: 2 - 1 - 1 = 0.
  EXPECT_EQ(V::ghost, 0);
}

// The laser and rocket buttons behave alike, with their own charges,
// weapon type, button and colour.
struct WeaponCase {
  const char* name;
  const char* press;
  const char* type;
  const char* button;
  // Points at the shared counter itself, so a test can empty the weapon under test through the
  // table.
  int* charges;
  Color color;
  const char* other_press;
  const char* other_button;
  Color other_color;
};

const WeaponCase kWeapons[] = {
    {"laser", "PowerUpLaser", "laser", "LaserBtn", &V::laser, kLaserBlue, "PowerUpRocket",
     "RocketBtn", kRocketOrange},
    {"rocket", "PowerUpRocket", "rocket", "RocketBtn", &V::rocket, kRocketOrange, "PowerUpLaser",
     "LaserBtn", kLaserBlue},
};

TEST(PowerUpsTest, WeaponButtonSelectsAndDeselects) {
  for (const WeaponCase& w : kWeapons) {
    PowerUpRig rig;
    // Cleared before each press so that the 1 read afterwards must come from that press.
    V::weaponchange = 0;
    rig.power->call(w.press);
    EXPECT_EQ(V::weapontype, w.type) << w.name;
    EXPECT_EQ(V::weaponchange, 1) << w.name;
    EXPECT_EQ(rig.image(w.button).sprite, "Fill") << w.name;
    // A chosen weapon keeps its red, green and blue; only the alpha drops to 0.35.
    expect_color(rig.image(w.button).color, {w.color.r, w.color.g, w.color.b, 0.35f});
    EXPECT_EQ(rig.sound->played_clip(), "switch") << w.name;
    EXPECT_EQ(rig.control->playerstatus, 3) << w.name;  // the reload plays
    EXPECT_EQ(rig.anim->trigger_count("LoadGun"), 1) << w.name;

    rig.run(1.1);  // reload done
    V::weaponchange = 0;
    // Pressing the button of the weapon in use goes back to the normal gun. That counts as a
    // change too, with its own sound and reload.
    rig.power->call(w.press);
    EXPECT_EQ(V::weapontype, "normal") << w.name;
    EXPECT_EQ(V::weaponchange, 1) << w.name;
    EXPECT_EQ(rig.image(w.button).sprite, "Border") << w.name;
    expect_color(rig.image(w.button).color, w.color);
    EXPECT_EQ(rig.sound->play_count(), 2u) << w.name;
    EXPECT_EQ(rig.anim->trigger_count("LoadGun"), 2) << w.name;
  }
}

TEST(PowerUpsTest, WeaponButtonWithoutShotsOnlyReloads) {
  for (const WeaponCase& w : kWeapons) {
    PowerUpRig rig;
    *w.charges = 0;
    V::weaponchange = 0;
    rig.power->call(w.press);
    EXPECT_EQ(V::weapontype, "normal") << w.name;
    // An empty weapon is not selected and no change is announced; the press still starts the
    // reload animation.
    EXPECT_EQ(V::weaponchange, 0) << w.name;
    EXPECT_EQ(rig.sound->play_count(), 0u) << w.name;
    EXPECT_EQ(rig.anim->trigger_count("LoadGun"), 1) << w.name;
    EXPECT_EQ(rig.image(w.button).sprite, "Border") << w.name;
  }
}

TEST(PowerUpsTest, WeaponButtonOutsidePlayDoesNothing) {
  for (const WeaponCase& w : kWeapons) {
    PowerUpRig rig;
    V::status = battle_status::kPaused;
    rig.power->call(w.press);
    EXPECT_EQ(V::weapontype, "normal") << w.name;
    EXPECT_EQ(rig.anim->trigger_count("LoadGun"), 0) << w.name;
    // The status stays at 1, whereas a press during play sets it to 3 for the reload.
    EXPECT_EQ(rig.control->playerstatus, 1) << w.name;
  }
}

TEST(PowerUpsTest, ChoosingOneWeaponResetsTheOthersButton) {
  for (const WeaponCase& w : kWeapons) {
    PowerUpRig rig;
    rig.power->call(w.other_press);
    ASSERT_EQ(rig.image(w.other_button).sprite, "Fill") << w.name;
    // Waits out the reload that the first choice started before the other button is pressed.
    rig.run(1.1);
    rig.power->call(w.press);
    EXPECT_EQ(V::weapontype, w.type) << w.name;
    EXPECT_EQ(rig.image(w.other_button).sprite, "Border") << w.name;
    // The other button gets its full colour back, not just its border: the faded alpha of 0.35
    // returns to 1.
    expect_color(rig.image(w.other_button).color, w.other_color);
  }
}

TEST(PowerUpsTest, DryWeaponFallsBackToNormalFourTenthsAfterZero) {
  for (const WeaponCase& w : kWeapons) {
    PowerUpRig rig;
    rig.power->call(w.press);
    rig.run(1.1);
    *w.charges = 0;
    // Just inside the 0.4 s delay, so the dry weapon is still selected; the following tenth brings
    // the fall-back.
    rig.run(0.35);
    EXPECT_EQ(V::weapontype, w.type) << w.name;
    rig.run(0.1);
    EXPECT_EQ(V::weapontype, "normal") << w.name;
    EXPECT_EQ(V::weaponchange, 1) << w.name;
    EXPECT_EQ(rig.image(w.button).sprite, "Border") << w.name;
    // The button keeps the selected weapon's faded colour.
    EXPECT_FLOAT_EQ(rig.image(w.button).color.a, 0.35f) << w.name;
  }
}

TEST(PowerUpsTest, LateDryCallsSwitchBackAWeaponChosenAgain) {
  PowerUpRig rig;
  rig.power->PowerUpLaser();
  rig.run(1.1);
  V::laser = 0;
  // While the weapon is selected and dry, frames keep scheduling fall-backs of their own. The
  // first arrives 0.4 s after zero, and those scheduled in the meantime follow it.
  rig.run(0.45);  // the first fall-back has run, more are on their way
  ASSERT_EQ(V::weapontype, "normal");
  V::laser = 10;  // a pickup
  rig.power->PowerUpLaser();
  EXPECT_EQ(V::weapontype, "laser");
  // The waiting calls do not look at the charges: one of them puts the normal gun back although 10
  // shots are there.
  rig.run(0.4);
  EXPECT_EQ(V::weapontype, "normal");
  // Once they are through, laser stays chosen.
  rig.run(1.1);
  rig.power->PowerUpLaser();
  // One second is well beyond the 0.4 s delay, so a fall-back scheduled by this press would have
  // shown.
  rig.run(1);
  EXPECT_EQ(V::weapontype, "laser");
}

// Paused right after the last shot: the frames of the pause add no calls,
// and the gun falls back 0.4 s of play after the shot all the same.
TEST(PowerUpsTest, APauseWithADryWeaponPilesUpNoCalls) {
  for (const WeaponCase& w : kWeapons) {
    PowerUpRig rig;
    rig.power->call(w.press);
    rig.run(1.1);
    *w.charges = 0;
    // One frame of play comes first, so that the dry weapon has its fall-back scheduled before
    // time stops.
    rig.frame();
    rig.world.set_time_scale(0);
    // The count is taken after a first frozen frame, so that it compares one paused state with
    // another.
    rig.frame();
    const std::size_t waiting = rig.world.pending_scheduled();
    rig.frame(600);
    EXPECT_EQ(rig.world.pending_scheduled(), waiting) << w.name;
    EXPECT_EQ(V::weapontype, w.type) << w.name;
    rig.world.set_time_scale(1);
    // The delay does not run while time stands still. One frame before the pause and 21 now make
    // about 0.37 s, still under 0.4; the next six frames pass it.
    rig.run(0.35);
    EXPECT_EQ(V::weapontype, w.type) << w.name;
    rig.run(0.1);
    EXPECT_EQ(V::weapontype, "normal") << w.name;
  }
}

TEST(PowerUpsTest, LastLaserShotFiredThenTheGunFallsBack) {
  PowerUpRig rig;
  rig.power->PowerUpLaser();
  rig.run(1.1);
  V::laser = 1;
  // The fire input is held down from here on, so the trooper goes on shooting after the last
  // charge is spent.
  rig.world.input().set_fire_source(true);
  rig.frame();
  EXPECT_EQ(V::laser, 0);
  EXPECT_EQ(rig.laser_txt->text, "0");
  rig.run(0.3);
  EXPECT_EQ(V::weapontype, "laser");  // shots still leave, the counter stays 0
  // Shots fired at zero must not take the counter below it.
  EXPECT_EQ(V::laser, 0);
  rig.run(0.15);
  rig.world.input().set_fire_source(false);
  // The delay counts from the frame that spent the last charge: 1 + 18 + 9 frames are about 0.47
  // s.
  EXPECT_EQ(V::weapontype, "normal");
}

TEST(PowerUpsTest, ResetsPutTheNormalGunBackWithFullColour) {
  PowerUpRig rig;
  rig.power->PowerUpRocket();
  V::weaponchange = 0;
  // The laser's reset is called while the rocket is selected: the normal gun comes back whichever
  // weapon was in use, but each reset restores only its own button.
  rig.power->LaserReset();
  EXPECT_EQ(V::weapontype, "normal");
  EXPECT_EQ(V::weaponchange, 1);
  EXPECT_EQ(rig.image("RocketBtn").sprite, "Fill");  // only the laser button is reset
  rig.power->RocketReset();
  EXPECT_EQ(rig.image("RocketBtn").sprite, "Border");
  expect_color(rig.image("RocketBtn").color, kRocketOrange);
  // The laser was never selected here, so this colour was put on its button by the reset itself.
  expect_color(rig.image("LaserBtn").color, kLaserBlue);
}

}  // namespace
}  // namespace vx
