/*
 * Works out a figure's pose afresh on each call from its controller's triggers and bools, keeping
 * no state of its own. The checks run in order of priority and return at the first match: a fall,
 * then the timed celebrate, jump, roll and reload, and last a walking or idle base with shooting
 * laid over it. Timed poses look at the last trigger alone, so a newer trigger cuts them short.
 */
#include "app/client/pose.hpp"

#include <algorithm>
#include <cmath>

#include "platform/animator.hpp"

namespace vx::client {
namespace {

// How long each triggered pose plays before the figure returns to its
// bool-driven pose; dying lasts.
constexpr double kCelebrateSeconds = 1.6;
constexpr double kJumpSeconds = 0.9;
constexpr double kRollSeconds = 0.8;
constexpr double kReloadSeconds = 1.0;
constexpr double kDieSeconds = 0.7;
constexpr double kRecoilSeconds = 0.15;

float ease(float t) { return smoothstep(0, 1, clamp01(t)); }

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

Pose derive_pose(const Animator& animator, const PoseInput& input) {
  Pose pose;
  const std::string& trigger = animator.last_trigger();
  const auto since = static_cast<float>(input.time - animator.last_trigger_time());
  // A speed of zero or less counts as 1, so the walk cycle below keeps moving.
  const float speed = animator.speed > 0 ? animator.speed : 1;

  // Dying lasts: a figure that fell stays down. Troopers fall on the back
  // ("Die") or to the side ("Die2"); Drovaks forward or back.
  const char* fall = nullptr;
  // Goes by the counts and not by the last trigger, so a later trigger does not raise the figure.
  // If several falls were triggered, the last name in this list wins.
  for (const char* name : {"Die", "Die2", "DieFront", "DieBack"})
    if (animator.trigger_count(name) > 0) fall = name;
  if (fall != nullptr) {
    pose.kind = PoseKind::die;
    // While a fall is the latest trigger it eases in over 0.7 seconds. After another trigger,
    // since no longer measures the fall, so the figure lies fully down at once.
    float t = starts_with(trigger, "Die") ? ease(since / static_cast<float>(kDieSeconds)) : 1;
    pose.pivot = {0, 0, 0};
    std::string way = fall;
    if (way == "Die2")
      pose.turn_degrees = {0, 0, 88 * t};
    else if (way == "DieFront")
      pose.turn_degrees = {88 * t, 0, 0};
    else
      pose.turn_degrees = {-88 * t, 0, 0};
    pose.offset = {0, 0.15f * t, 0};
    pose.arm_raise = 60 * t;
    return pose;
  }
  if (starts_with(trigger, "Won") && since < kCelebrateSeconds) {
    pose.kind = PoseKind::celebrate;
    // The absolute value turns each half wave of 0.4 seconds into a hop; four fit into the 1.6
    // seconds, ending at height 0.
    pose.offset.y = 0.35f * std::fabs(std::sin(since * kPi * 2.5f));
    pose.arm_raise = 160;
    if (trigger == "Won2") pose.turn_degrees.y = 360 * ease(since / 1.2f);
    return pose;
  }
  if (trigger == "Jump" && since < kJumpSeconds) {
    pose.kind = PoseKind::jump;
    float t = since / static_cast<float>(kJumpSeconds);
    // The sine is 0 at both ends, so the jump starts and lands without a step and peaks at 1.1
    // halfway.
    pose.offset.y = 1.1f * std::sin(kPi * t);
    pose.leg_swing = 35 * std::sin(kPi * t);
    pose.arm_raise = 70 * std::sin(kPi * t);
    return pose;
  }
  if (starts_with(trigger, "Roll") && since < kRollSeconds) {
    pose.kind = PoseKind::roll;
    float t = ease(since / static_cast<float>(kRollSeconds));
    // Every other trigger that begins with "Roll" goes forward.
    float dir = trigger == "RollBackward" ? -1.0f : 1.0f;
    pose.pivot = {0, 0.5f, 0};
    pose.turn_degrees.x = dir * 360 * t;
    pose.offset = {0, -0.35f * std::sin(kPi * t), dir * 1.2f * t};
    return pose;
  }
  if (trigger == "LoadGun" && since < kReloadSeconds) {
    pose.kind = PoseKind::reload;
    float t = since / static_cast<float>(kReloadSeconds);
    pose.arm_raise = 20 + 25 * std::sin(kPi * t);
    pose.turn_degrees.x = 8 * std::sin(kPi * t);
    pose.offset.y = -0.06f * std::sin(kPi * t);
    return pose;
  }

  const bool walking = animator.get_bool("IsWalking");
  const bool back = animator.get_bool("IsWalkBack");
  // 1.6 strides a second at speed 1.
  const float phase = static_cast<float>(input.time) * kPi * 2 * 1.6f * speed;
  if (walking) {
    pose.kind = back ? PoseKind::walk_back : PoseKind::walk;
    float s = std::sin(back ? -phase : phase);
    pose.leg_swing = 32 * s;
    pose.arm_swing = -22 * s;
    // The body is highest as the legs pass each other and lowest at full stride, so it bobs twice
    // in each cycle.
    pose.offset.y = 0.05f * std::fabs(std::cos(phase));
    if (back) pose.turn_degrees.x = -6;
  } else {
    pose.offset.y = 0.015f * std::sin(static_cast<float>(input.time) * 2.2f);
  }
  const auto since_sound = static_cast<float>(input.seconds_since_sound);
  // The lower bound matters: -1 stands for no sound yet and would otherwise pass as a recent shot.
  const bool recoil = since_sound >= 0 && since_sound < kRecoilSeconds;
  if (animator.get_bool("IsShooting") || recoil) {
    // A walking figure keeps its kind and leg swing; only the arms are taken over for aiming.
    if (!walking) pose.kind = PoseKind::shoot;
    pose.arm_swing = 0;
    pose.arm_raise = 80;
    // The kick is strongest at the shot and fades evenly: 0.06 back at first, 0.03 after 0.075
    // seconds.
    if (recoil) pose.offset.z -= 0.06f * (1 - since_sound / static_cast<float>(kRecoilSeconds));
  }
  return pose;
}

}  // namespace vx::client
