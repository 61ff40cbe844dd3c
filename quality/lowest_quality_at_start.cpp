#include "quality/lowest_quality_at_start.hpp"

#include "platform/world.hpp"

namespace vx {

void Lowest_Quality_At_Start::created() {
  QualitySettings& q = world().quality();
  const int chosen = q.level();
  q.set_level(2, true);
  q.set_max_lod(0);
  q.set_level(1, true);
  q.set_max_lod(1);
  q.set_level(0, true);
  q.set_max_lod(2);
  // The limits hold for every run; the start at the lowest level does not
  // override a level the player chose.
  if (q.fixed()) q.set_level(chosen, true);
}

}  // namespace vx
