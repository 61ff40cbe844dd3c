#pragma once
// Object pools: the projectiles and explosions of a battle are made before
// its first frame and reused. A copy is free while it is inactive; users only
// activate copies and copies deactivate themselves. The pools differ only in
// their template, their default size and the names the content and the
// battle use for them, so one class template does the work and each pool
// names its fields; the explosion pool alternates two templates when it
// fills and grows with the first.

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/prefab.hpp"
#include "platform/ref.hpp"
#include "trooper/object_pool.hpp"

namespace vx {

class Object;

// A pool of copies of the template `Pool::kTemplate` kept in the list
// `Pool::kCopies`, both fields of the pool class itself.
template <class Pool>
class ObjectPool : public Behaviour {
 public:
  int pooledAmount;
  bool willGrow = true;

  void start() override {
    pool::fill(*this, self().*Pool::kTemplate, self().*Pool::kCopies, pooledAmount);
  }
  const Operations& operations() const override {
    static const Operations ops = Operations::of<Pool>(Pool::kClassName, {});
    return ops;
  }

 protected:
  explicit ObjectPool(int default_amount) : pooledAmount(default_amount) {}

  // The first free copy; a new copy when none is free and the pool may grow.
  Object* request() {
    return pool::request(*this, self().*Pool::kTemplate, self().*Pool::kCopies, willGrow,
                         logged_exhausted_);
  }

 private:
  Pool& self() { return static_cast<Pool&>(*this); }

  bool logged_exhausted_ = false;
};

class PoolerSquadBullet : public ObjectPool<PoolerSquadBullet> {
 public:
  Prefab SquadBulletObject;
  std::vector<ObjectRef> SquadBulletObjects;

  PoolerSquadBullet() : ObjectPool(4) {}
  Object* GetSquadBulletObject() { return request(); }

  static constexpr const char* kClassName = "PoolerSquadBullet";
  static constexpr Prefab PoolerSquadBullet::*kTemplate = &PoolerSquadBullet::SquadBulletObject;
  static constexpr std::vector<ObjectRef> PoolerSquadBullet::*kCopies =
      &PoolerSquadBullet::SquadBulletObjects;
};

class PoolerSquadLaser : public ObjectPool<PoolerSquadLaser> {
 public:
  Prefab SquadLaserObject;
  std::vector<ObjectRef> SquadLaserObjects;

  PoolerSquadLaser() : ObjectPool(4) {}
  Object* GetSquadLaserObject() { return request(); }

  static constexpr const char* kClassName = "PoolerSquadLaser";
  static constexpr Prefab PoolerSquadLaser::*kTemplate = &PoolerSquadLaser::SquadLaserObject;
  static constexpr std::vector<ObjectRef> PoolerSquadLaser::*kCopies =
      &PoolerSquadLaser::SquadLaserObjects;
};

class PoolerSquadRocket : public ObjectPool<PoolerSquadRocket> {
 public:
  Prefab SquadRocketObject;
  std::vector<ObjectRef> SquadRocketObjects;

  PoolerSquadRocket() : ObjectPool(3) {}
  Object* GetSquadRocketObject() { return request(); }

  static constexpr const char* kClassName = "PoolerSquadRocket";
  static constexpr Prefab PoolerSquadRocket::*kTemplate = &PoolerSquadRocket::SquadRocketObject;
  static constexpr std::vector<ObjectRef> PoolerSquadRocket::*kCopies =
      &PoolerSquadRocket::SquadRocketObjects;
};

class PoolerMarineBullet : public ObjectPool<PoolerMarineBullet> {
 public:
  Prefab MarineBulletObject;
  std::vector<ObjectRef> MarineBulletObjects;

  PoolerMarineBullet() : ObjectPool(10) {}
  Object* GetMarineBulletObject() { return request(); }

  static constexpr const char* kClassName = "PoolerMarineBullet";
  static constexpr Prefab PoolerMarineBullet::*kTemplate = &PoolerMarineBullet::MarineBulletObject;
  static constexpr std::vector<ObjectRef> PoolerMarineBullet::*kCopies =
      &PoolerMarineBullet::MarineBulletObjects;
};

// Grows with the first template only; fills with pairs of the two looks.
class PoolerMarineExplosion : public ObjectPool<PoolerMarineExplosion> {
 public:
  Prefab MarineExplosionObject;
  Prefab MarineExplosionObject2;
  std::vector<ObjectRef> MarineExplosionObjects;

  PoolerMarineExplosion() : ObjectPool(3) {}
  void start() override;
  Object* GetMarineExplosionObject() { return request(); }

  static constexpr const char* kClassName = "PoolerMarineExplosion";
  static constexpr Prefab PoolerMarineExplosion::*kTemplate =
      &PoolerMarineExplosion::MarineExplosionObject;
  static constexpr std::vector<ObjectRef> PoolerMarineExplosion::*kCopies =
      &PoolerMarineExplosion::MarineExplosionObjects;
};

}  // namespace vx
