#pragma once
// The health of one Drovak: takes the damage of projectiles and blasts,
// plays the fall and the death sound, counts the kill and refreshes the
// battle's two kill counters, and finally removes the Drovak and leaves a
// pooled explosion where it lay.

#include <string>

#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "platform/behaviour.hpp"
#include "platform/ref.hpp"
#include "platform/ui.hpp"
#include "trooper/pools.hpp"

namespace vx {

class EnemyHealth : public Behaviour {
 public:
  int startingHealth = 100;
  int currentHealth = 0;
  std::string deathClip;
  Ref<Text> destroycount;
  Ref<Text> activecount;
  Ref<Animator> anim;
  Ref<AudioSource> enemyAudio;
  bool isDead = false;
  Ref<PoolerMarineExplosion> explosionpooler;

  void created() override;
  const Operations& operations() const override;

  // A hit of `amount` points from a projectile or a blast.
  void TakeDamage(int amount);
  void DeathFront();
  void DeathBack();
  void UpdateDestroyCounts();
  void MarineDown();
  void DestroyMarine();

 private:
  void die(const char* trigger);
};

}  // namespace vx
