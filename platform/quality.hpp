#pragma once
// The ladder of render quality levels, 0 lowest. The renderer reads the
// current level's costs: resolution scale, anti-aliasing samples, mesh
// tessellation and the highest level of detail.

#include <string>
#include <vector>

namespace vx {

struct QualityLevel {
  std::string name;
  float resolution_scale = 1;
  int antialiasing = 0;  // 0 none, 1 an edge-smoothing pass, 2 or more samples
  int tessellation = 1;  // 0 coarse .. 2 fine
  int max_lod = 0;
};

class QualitySettings {
 public:
  QualitySettings();

  int level() const { return level_; }
  int count() const { return static_cast<int>(levels_.size()); }
  const QualityLevel& current() const { return levels_[static_cast<std::size_t>(level_)]; }
  const std::vector<QualityLevel>& levels() const { return levels_; }

  // Clamped to the ladder. `apply_expensive` tells the renderer to apply
  // costly changes (anti-aliasing) at once rather than at its next reset.
  void set_level(int level, bool apply_expensive);
  void decrease(bool apply_expensive) { set_level(level_ - 1, apply_expensive); }
  void increase(bool apply_expensive) { set_level(level_ + 1, apply_expensive); }
  void set_max_lod(int lod) { levels_[static_cast<std::size_t>(level_)].max_lod = lod; }

  // A level the player chose for the whole run (on the command line): the
  // behaviours that pick levels on their own leave it as it is.
  void fix_level(int level) {
    set_level(level, true);
    fixed_ = true;
  }
  bool fixed() const { return fixed_; }
  // Hands the level back to the behaviours that pick levels on their own.
  void release_level() { fixed_ = false; }
  // The level with this name, or -1.
  int level_named(const std::string& level_name) const;

  bool expensive_pending() const { return expensive_pending_; }
  void clear_expensive_pending() { expensive_pending_ = false; }

 private:
  std::vector<QualityLevel> levels_;
  int level_ = 0;
  bool expensive_pending_ = false;
  bool fixed_ = false;
};

}  // namespace vx
