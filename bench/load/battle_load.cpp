#include "bench/load/battle_load.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/drovaks.hpp"
#include "platform/behaviour.hpp"
#include "platform/object.hpp"
#include "platform/touch_controls.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "state/thumbstick_roles.hpp"

namespace vx::bench {
namespace {

// The application scene is up one second after the start.
constexpr int kOpenBattleFrame = 75;
// The load's own finger, after the ones a front end gives the mouse and
// the touches of a real screen.
constexpr int kFinger = Input::kMaxFingers - 1;
constexpr int kPowerUpEveryFrames = 240;

}  // namespace

int BattleLoad::drovaks() const {
  // Counted in place: the load itself must not allocate in a frame.
  int n = 0;
  for (const Object* o : world_.objects())
    if (o->active_in_hierarchy() && o->tag == "Enemy") ++n;
  return n;
}

void BattleLoad::before_frame(int frame) {
  // A tap lifts the frame after it landed, as a finger does.
  if (finger_down_) {
    world_.input().set_touch(kFinger, world_.input().finger(kFinger).position, false);
    finger_down_ = false;
  }
  if (!opened_) {
    if (frame >= kOpenBattleFrame) open_battle();
    return;
  }
  if (world_.find_with_tag("Player") == nullptr) return;
  if (TheVariables::life < 50) TheVariables::life = 100;
  hold_sticks(frame);
  if (TheVariables::status != battle_status::kPlaying) return;
  keep_drovaks();
  if (playing_frames_ % kPowerUpEveryFrames == 0) take_power_ups();
  ++playing_frames_;
  if (drovaks() >= kDrovaks || playing_frames_ > 120) ready_ = true;
}

void BattleLoad::open_battle() {
  Object* switcher = world_.find("SceneController");
  if (switcher == nullptr) return;
  // Straight into play, no quick guide, the right-hand stick firing.
  TheVariables::guide = 0;
  TheVariables::shotside = "R";
  call_behaviour(switcher, "SceneController", "GameScene");
  opened_ = true;
}

void BattleLoad::hold_sticks(int frame) {
  TouchControls* overlay = world_.ui().overlay();
  if (overlay == nullptr) return;
  const ThumbstickRoles roles = thumbstick_roles(TheVariables::shotside);
  const float t = static_cast<float>(frame) / 60.0f;
  if (Thumbstick* move = overlay->thumbstick(roles.move).get())
    move->hold({std::sin(t * 0.7f), std::cos(t * 0.7f)});
  if (Thumbstick* shoot = overlay->thumbstick(roles.shoot).get()) shoot->hold({0, 1});
}

void BattleLoad::take_power_ups() {
  // Every effect in turn: rockets and their blasts, the shield, the cloak.
  const int turn = (playing_frames_ / kPowerUpEveryFrames) % 3;
  TheVariables::rocket = std::max(TheVariables::rocket, 5);
  TheVariables::shield = std::max(TheVariables::shield, 1);
  TheVariables::ghost = std::max(TheVariables::ghost, 1);
  tap(turn == 0   ? "PowerUps.PowerUpRocket"
      : turn == 1 ? "PowerUps.PowerUpShield"
                  : "PowerUps.PowerUpGhost");
}

void BattleLoad::tap(std::string_view operation) {
  // The first button bound to the operation that a finger can reach.
  for (Object* o : world_.objects()) {
    if (!o->active_in_hierarchy()) continue;
    auto* button = o->get<Button>();
    if (button == nullptr || !button->bound_to(operation)) continue;
    const Vec2 at = button->rect().center();
    if (world_.ui().control_at(at) != button) continue;
    world_.input().set_touch(kFinger, at, true);
    finger_down_ = true;
    return;
  }
}

void BattleLoad::keep_drovaks() {
  if (drovaks() >= kDrovaks) return;
  Object* trooper = world_.find_with_tag("Player");
  if (trooper == nullptr) return;
  const Vec3 at = trooper->position();
  const int quadrant = std::clamp(quadrant_of(at.x, at.z), 1, 4);  // off the ground: the first
  std::vector<Prefab>& types = drovak_types_[static_cast<std::size_t>(quadrant - 1)];
  if (types.empty()) types = drovak_templates(quadrant);
  if (types.empty()) return;
  // One a frame, on a ring around the trooper, inside the battle ground.
  const float angle = static_cast<float>(placed_) * 2.39996f;  // golden angle
  const float radius = 3.0f + static_cast<float>(placed_ % 5) * 1.5f;
  Vec3 p{at.x + radius * std::sin(angle), 0, at.z + radius * std::cos(angle)};
  p.x = std::fmin(std::fmax(p.x, 1.0f), 39.0f);
  p.z = std::fmin(std::fmax(p.z, 1.0f), 39.0f);
  const Prefab& type = types[static_cast<std::size_t>(placed_) % types.size()];
  world_.instantiate(type, p, Quat::look_rotation(at - p));
  ++placed_;
}

}  // namespace vx::bench
