#pragma once
// The load of a full battle for the frame-rate benchmark: the battle screen
// opened straight from the menu, the trooper walking in circles and firing
// without pause, and the Drovaks of its quadrant kept at 25 on the field
// around it, shooting back and blowing up as they fall; rockets, the shield
// and the cloak taken in turn. The trooper's health is topped up so the
// battle never ends.

namespace vx {
class World;
}

namespace vx::desktop {

class BattleBench {
 public:
  static constexpr int kDrovaks = 25;

  explicit BattleBench(World& world) : world_(world) {}
  // Before each frame.
  void before_frame(int frame);
  // Drovaks on the field now.
  int drovaks() const;
  // The battle is on with its Drovaks (or with none, when the battle ground
  // has no Drovak types): measuring may start.
  bool ready() const { return ready_; }

 private:
  void keep_drovaks();

  World& world_;
  bool opened_ = false;
  int placed_ = 0;
  int playing_frames_ = 0;
  bool ready_ = false;
};

}  // namespace vx::desktop
