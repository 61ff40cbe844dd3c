/*
 * Plays a battle by itself, one call a frame. From a set frame on it opens the battle through the
 * scene controller, waits until a trooper is in the world, then tops up its health and holds both
 * sticks. Only while the status is Playing does it add Drovaks, tap power-ups and count frames;
 * that count paces the power-ups and limits the wait until the load reports itself ready.
 */
#include "app/desktop/battle_bench.hpp"

#include <algorithm>
#include <cmath>

#include "battle/game_controller.hpp"
#include "platform/object.hpp"
#include "platform/touch_controls.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "scenes/scene_controller.hpp"
#include "state/the_variables.hpp"

namespace vx::desktop {
namespace {

// The application scene is up one second after the start.
constexpr int kOpenBattleFrame = 75;

}  // namespace

int BattleBench::drovaks() const {
  // Counted in place: the benchmark itself must not allocate a frame.
  int n = 0;
  // Inactive objects are left out, so they do not hold back new Drovaks.
  for (const Object* o : world_.objects())
    if (o->active_in_hierarchy() && o->tag == "Enemy") ++n;
  return n;
}

void BattleBench::before_frame(int frame) {
  if (!opened_ && frame >= kOpenBattleFrame) {
    if (Object* o = world_.find("SceneController")) {
      TheVariables::guide = 0;  // straight into play, no quick guide
      TheVariables::shotside = "R";
      o->get<SceneController>()->GameScene();
      opened_ = true;
    }
    // Without a scene controller opened_ stays false and the next frame tries again.
    return;
  }
  if (!opened_ || world_.find_with_tag("Player") == nullptr) return;
  if (TheVariables::life < 50) TheVariables::life = 100;
  Object* overlay = world_.find("TouchControls");
  if (auto* tc = overlay != nullptr ? overlay->get<TouchControls>() : nullptr) {
    const float t = static_cast<float>(frame) / 60.0f;
    if (Thumbstick* move = tc->thumbstick("LeftThumbStick"))
      move->hold({std::sin(t * 0.7f), std::cos(t * 0.7f)});
    if (Thumbstick* shoot = tc->thumbstick("RightThumbStick")) shoot->hold({0, 1});
  }
  if (TheVariables::status != "Playing") return;
  keep_drovaks();
  // Every effect in turn: rockets and their blasts, the shield, the cloak.
  if (playing_frames_ % 240 == 0) {
    // Playing frame 0 gives turn 0, frame 240 turn 1, frame 480 turn 2, and frame 720 is back at
    // the rocket.
    const int turn = (playing_frames_ / 240) % 3;
    const char* op = turn == 0   ? "PowerUps.PowerUpRocket"
                     : turn == 1 ? "PowerUps.PowerUpShield"
                                 : "PowerUps.PowerUpGhost";
    TheVariables::rocket = std::max(TheVariables::rocket, 5);
    TheVariables::shield = std::max(TheVariables::shield, 1);
    TheVariables::ghost = std::max(TheVariables::ghost, 1);
    for (Object* o : world_.objects())
      if (auto* b = o->get<Button>(); b != nullptr && b->bound_to(op) && control_tappable(*b)) {
        tap_control(*b);
        break;
      }
  }
  ++playing_frames_;
  // Once set, ready_ stays set even when Drovaks fall; the 121st playing frame ends the wait
  // whatever their number.
  if (drovaks() >= kDrovaks || playing_frames_ > 120) ready_ = true;
}

void BattleBench::keep_drovaks() {
  Object* brain = world_.find("GameController");
  Object* trooper = world_.find_with_tag("Player");
  auto* gc = brain != nullptr ? brain->get<GameController>() : nullptr;
  if (gc == nullptr || trooper == nullptr) return;
  const Vec3 at = trooper->position();
  const int q = quadrant_of(at.x, at.z);
  const std::vector<Prefab>* lists[4] = {&gc->enemies1, &gc->enemies2, &gc->enemies3,
                                         &gc->enemies4};
  // A quadrant outside 1 to 4 falls back on the first list; quadrant 3 reads lists[2].
  const std::vector<Prefab>& types = *lists[(q >= 1 && q <= 4 ? q : 1) - 1];
  if (types.empty()) return;
  // One a frame, on a ring around the trooper, inside the battle ground.
  if (drovaks() >= kDrovaks) return;
  const float angle = static_cast<float>(placed_) * 2.39996f;  // golden angle
  // The radius cycles through 3, 4.5, 6, 7.5 and 9: with placed_ at 7 it is 3 + 2 * 1.5 = 6.
  const float radius = 3.0f + static_cast<float>(placed_ % 5) * 1.5f;
  Vec3 p{at.x + radius * std::sin(angle), 0, at.z + radius * std::cos(angle)};
  // With the trooper at x = 2, an offset of -6 gives -4, which is pulled back to 1.
  p.x = std::fmin(std::fmax(p.x, 1.0f), 39.0f);
  p.z = std::fmin(std::fmax(p.z, 1.0f), 39.0f);
  const Prefab& type = types[static_cast<std::size_t>(placed_) % types.size()];
  world_.instantiate(type, p, Quat::look_rotation(at - p));
  // Counts every Drovak placed, not those still standing, so angle, radius and type move on as
  // they fall.
  ++placed_;
}

}  // namespace vx::desktop
