#pragma once
// The load of a full battle for the frame-rate benchmarks: the battle screen
// opened straight from the menu, the trooper walking in circles and firing
// without pause, and the Drovaks of its quadrant kept at 25 on the field
// around it, shooting back and blowing up as they fall; rockets, the shield
// and the cloak taken in turn. The trooper's health is topped up so the
// battle never ends.
//
// It plays the game as a player and a script would, and reaches into no
// behaviour: it sets record values (as a script's "set"), opens the screen
// by the screen switcher's operation (as "screen game"), holds the
// thumbsticks the shooting side names, and taps the HUD's controls with a
// finger. Only the Drovaks come from outside play: copies of the battle's
// own Drovak templates, placed around the trooper.

#include <array>
#include <string_view>
#include <vector>

#include "platform/prefab.hpp"

namespace vx {
class World;
}

namespace vx::bench {

class BattleLoad {
 public:
  static constexpr int kDrovaks = 25;

  explicit BattleLoad(World& world) : world_(world) {}
  // Before each frame, numbered from 1.
  void before_frame(int frame);
  // Drovaks on the field now.
  int drovaks() const;
  // The battle is on with its Drovaks (or with none, when the battle ground
  // has no Drovak types): measuring may start.
  bool ready() const { return ready_; }

 private:
  void open_battle();
  void hold_sticks(int frame);
  void take_power_ups();
  void tap(std::string_view operation);
  void keep_drovaks();

  World& world_;
  // The battle's Drovak templates of each quadrant, made when first needed.
  std::array<std::vector<Prefab>, 4> drovak_types_;
  bool opened_ = false;
  bool finger_down_ = false;
  int placed_ = 0;
  int playing_frames_ = 0;
  bool ready_ = false;
};

}  // namespace vx::bench
