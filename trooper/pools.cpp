#include "trooper/pools.hpp"

namespace vx {

void PoolerMarineExplosion::start() {
  // Copies come in pairs of the two looks, so an odd amount rounds up.
  for (int made = 0; made < pooledAmount; made += 2) {
    pool::add_copy(*this, MarineExplosionObject, MarineExplosionObjects);
    pool::add_copy(*this, MarineExplosionObject2, MarineExplosionObjects);
  }
}

}  // namespace vx
