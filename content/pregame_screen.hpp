#pragma once
// The pregame screen: the roster carousel, the squad slots and the controls
// that launch the battle or go back.

#include "platform/prefab.hpp"

namespace vx {

Prefab pregame_screen();

// Display texts of each trooper of the roster.
struct RosterEntry {
  const char* name;
  const char* role;
  const char* trait;
};
const RosterEntry& roster_entry(int roster_index);

}  // namespace vx
