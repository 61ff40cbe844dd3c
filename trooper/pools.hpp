#pragma once
// Object pools: the projectiles and explosions of a battle are made before
// its first frame and reused. A copy is free while it is inactive; users only
// activate copies and copies deactivate themselves. The five pools differ
// only in their template and default size; the explosion pool alternates two
// templates when it fills and grows with the first.

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/prefab.hpp"
#include "platform/ref.hpp"

namespace vx {

class Object;

class PoolerSquadBullet : public Behaviour {
 public:
  Prefab SquadBulletObject;
  int pooledAmount = 4;
  bool willGrow = true;
  std::vector<ObjectRef> SquadBulletObjects;

  void start() override;
  const Operations& operations() const override;
  Object* GetSquadBulletObject();

 private:
  bool logged_exhausted_ = false;
};

class PoolerSquadLaser : public Behaviour {
 public:
  Prefab SquadLaserObject;
  int pooledAmount = 4;
  bool willGrow = true;
  std::vector<ObjectRef> SquadLaserObjects;

  void start() override;
  const Operations& operations() const override;
  Object* GetSquadLaserObject();

 private:
  bool logged_exhausted_ = false;
};

class PoolerSquadRocket : public Behaviour {
 public:
  Prefab SquadRocketObject;
  int pooledAmount = 3;
  bool willGrow = true;
  std::vector<ObjectRef> SquadRocketObjects;

  void start() override;
  const Operations& operations() const override;
  Object* GetSquadRocketObject();

 private:
  bool logged_exhausted_ = false;
};

class PoolerMarineBullet : public Behaviour {
 public:
  Prefab MarineBulletObject;
  int pooledAmount = 10;
  bool willGrow = true;
  std::vector<ObjectRef> MarineBulletObjects;

  void start() override;
  const Operations& operations() const override;
  Object* GetMarineBulletObject();

 private:
  bool logged_exhausted_ = false;
};

class PoolerMarineExplosion : public Behaviour {
 public:
  Prefab MarineExplosionObject;
  Prefab MarineExplosionObject2;
  int pooledAmount = 3;
  bool willGrow = true;
  std::vector<ObjectRef> MarineExplosionObjects;

  void start() override;
  const Operations& operations() const override;
  Object* GetMarineExplosionObject();

 private:
  bool logged_exhausted_ = false;
};

}  // namespace vx
