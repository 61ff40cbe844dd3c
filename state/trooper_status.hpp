#pragma once
// The trooper status: the values of `TheVariables::trooperstatus`. The record
// keeps the number because the store saves it and the simulator prints it;
// code names the values through these constants. The cloak runs through its
// four values in order: the power-up requests 2 and 4, the trooper answers
// with 3 and 5 on its next frame.

namespace vx::trooper_status {

inline constexpr int kFallen = 0;
inline constexpr int kReady = 1;
inline constexpr int kCloakRequested = 2;
inline constexpr int kCloaked = 3;
inline constexpr int kUncloakRequested = 4;
inline constexpr int kUncloaking = 5;
inline constexpr int kCannotBeHit = 6;  // shield, jump or roll

// From the cloak request until the trooper is seen again.
constexpr bool in_cloak(int status) { return status >= kCloakRequested && status <= kUncloaking; }

}  // namespace vx::trooper_status
