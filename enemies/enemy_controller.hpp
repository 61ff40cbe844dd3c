#pragma once
// The mind of one Drovak. It guards its zone rectangle: while the trooper
// stands inside, it walks up to its own stopping distance, stops, turns
// toward the trooper and fires volleys of two pooled bullets; while the
// trooper is outside it never walks and only turns and fires when the
// trooper comes very close. It stands still while the trooper is cloaked and
// celebrates a lost battle. When its health is gone it switches itself off.

#include "enemies/enemy_health.hpp"
#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/navigation.hpp"
#include "platform/ref.hpp"
#include "trooper/pools.hpp"

namespace vx {

class EnemyController : public Behaviour {
 public:
  // Action states of `enemyaction`.
  static constexpr int kStanding = 0;
  static constexpr int kWalking = 1;
  static constexpr int kShooting = 2;
  static constexpr int kCelebrating = 3;

  float firerate = 2.0f;
  float speed = 2.0f;
  ObjectRef gunPosition;
  float minX = 0, maxX = 20, minZ = 0, maxZ = 20;
  int zone = 1;
  int id = 1;
  float nextfire = 0;
  ObjectRef player;
  // Components of the Drovak's own object, found when it is made. They live
  // as long as the object, and the object as long as this controller, so
  // they are held by plain pointers: a handle would ask the world every
  // frame whether the object this very code runs on still lives.
  EnemyHealth* enemyHealth = nullptr;
  NavAgent* nav = nullptr;
  Animator* anim = nullptr;
  int enemyaction = kStanding;
  float stopdist = 1.0f;
  AudioSource* audio = nullptr;
  Ref<PoolerMarineBullet> bulletpooler;

  void created() override;
  void start() override;
  void update() override;
  const Operations& operations() const override;

  void firingbullets();
  void doneshooting();
  void celebration();

 private:
  // The frame's rules for a trooper inside and outside the zone rectangle.
  // Hunting is inline, into update alone: every Drovak on a trooper inside
  // its zone runs it every frame, and a call would pass the two vectors
  // through memory.
  inline void hunt(float d, Vec3 trooper, Vec3 aim);
  void guard(float d, Vec3 aim);
  void halt();
  void start_volley();
  void turn_toward(Vec3 aim);
  void shut_down();
  bool in_zone(Vec3 p) const { return minX < p.x && p.x < maxX && minZ < p.z && p.z < maxZ; }
  float now() const;
};

}  // namespace vx
