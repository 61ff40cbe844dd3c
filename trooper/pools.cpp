#include "trooper/pools.hpp"

#include "trooper/object_pool.hpp"

namespace vx {

// --- PoolerSquadBullet -------------------------------------------------------

const Operations& PoolerSquadBullet::operations() const {
  static const Operations ops = Operations::of<PoolerSquadBullet>("PoolerSquadBullet", {});
  return ops;
}

void PoolerSquadBullet::start() {
  pool::fill(*this, SquadBulletObject, SquadBulletObjects, pooledAmount);
}

Object* PoolerSquadBullet::GetSquadBulletObject() {
  return pool::request(*this, SquadBulletObject, SquadBulletObjects, willGrow, logged_exhausted_);
}

// --- PoolerSquadLaser --------------------------------------------------------

const Operations& PoolerSquadLaser::operations() const {
  static const Operations ops = Operations::of<PoolerSquadLaser>("PoolerSquadLaser", {});
  return ops;
}

void PoolerSquadLaser::start() {
  pool::fill(*this, SquadLaserObject, SquadLaserObjects, pooledAmount);
}

Object* PoolerSquadLaser::GetSquadLaserObject() {
  return pool::request(*this, SquadLaserObject, SquadLaserObjects, willGrow, logged_exhausted_);
}

// --- PoolerSquadRocket -------------------------------------------------------

const Operations& PoolerSquadRocket::operations() const {
  static const Operations ops = Operations::of<PoolerSquadRocket>("PoolerSquadRocket", {});
  return ops;
}

void PoolerSquadRocket::start() {
  pool::fill(*this, SquadRocketObject, SquadRocketObjects, pooledAmount);
}

Object* PoolerSquadRocket::GetSquadRocketObject() {
  return pool::request(*this, SquadRocketObject, SquadRocketObjects, willGrow, logged_exhausted_);
}

// --- PoolerMarineBullet ------------------------------------------------------

const Operations& PoolerMarineBullet::operations() const {
  static const Operations ops = Operations::of<PoolerMarineBullet>("PoolerMarineBullet", {});
  return ops;
}

void PoolerMarineBullet::start() {
  pool::fill(*this, MarineBulletObject, MarineBulletObjects, pooledAmount);
}

Object* PoolerMarineBullet::GetMarineBulletObject() {
  return pool::request(*this, MarineBulletObject, MarineBulletObjects, willGrow, logged_exhausted_);
}

// --- PoolerMarineExplosion ---------------------------------------------------

const Operations& PoolerMarineExplosion::operations() const {
  static const Operations ops = Operations::of<PoolerMarineExplosion>("PoolerMarineExplosion", {});
  return ops;
}

void PoolerMarineExplosion::start() {
  // Copies come in pairs of the two looks, so an odd amount rounds up.
  for (int made = 0; made < pooledAmount; made += 2) {
    pool::add_copy(*this, MarineExplosionObject, MarineExplosionObjects);
    pool::add_copy(*this, MarineExplosionObject2, MarineExplosionObjects);
  }
}

Object* PoolerMarineExplosion::GetMarineExplosionObject() {
  return pool::request(*this, MarineExplosionObject, MarineExplosionObjects, willGrow,
                       logged_exhausted_);
}

}  // namespace vx
