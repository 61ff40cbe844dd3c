#include "content/pooler.hpp"

#include "content/projectiles.hpp"
#include "platform/world.hpp"
#include "trooper/pools.hpp"

namespace vx {

Object& build_pooler(Object& parent) {
  Object& pooler = parent.world().create("Pooler", &parent);
  pooler.tag = "pooler";
  // Sizes cover what is busy at once in a busy moment, so that play never
  // has to grow a pool: a shot lives about two seconds, a Drovak volley
  // leaves several bullets at once.
  auto& bullets = pooler.add<PoolerSquadBullet>();
  bullets.SquadBulletObject = squad_bullet_template();
  bullets.pooledAmount = 8;
  auto& lasers = pooler.add<PoolerSquadLaser>();
  lasers.SquadLaserObject = squad_laser_template();
  lasers.pooledAmount = 8;
  auto& rockets = pooler.add<PoolerSquadRocket>();
  rockets.SquadRocketObject = squad_rocket_template();
  rockets.pooledAmount = 3;
  auto& marine_bullets = pooler.add<PoolerMarineBullet>();
  marine_bullets.MarineBulletObject = marine_bullet_template();
  marine_bullets.pooledAmount = 20;
  auto& explosions = pooler.add<PoolerMarineExplosion>();
  explosions.MarineExplosionObject = marine_explosion_template();
  explosions.MarineExplosionObject2 = marine_explosion_template2();
  explosions.pooledAmount = 4;
  return pooler;
}

}  // namespace vx
