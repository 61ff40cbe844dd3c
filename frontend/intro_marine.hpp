#pragma once
// A Drovak of the intro: stands, turns toward its target and fires volleys
// of pooled bullets that return to their pool after 3 s whatever they hit.

#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "platform/behaviour.hpp"
#include "platform/ref.hpp"
#include "trooper/pools.hpp"

namespace vx {

class IntroMarine : public Behaviour {
 public:
  float firerate = 2;
  ObjectRef gunPosition;
  ObjectRef player;
  float nextfire = 0;
  Ref<Animator> anim;
  int enemyaction = 0;
  float randomnumber = 0;
  Ref<AudioSource> audio;
  Ref<PoolerMarineBullet> bulletpooler;

  void start() override;
  void update() override;
  const Operations& operations() const override;

  void firingbullets();
  void doneshooting();
  void celebration();

 private:
  void turn_toward(Vec3 aim);
};

}  // namespace vx
