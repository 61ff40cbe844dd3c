/*
 * Keeps a Drovak's health and carries its death through a chain of delayed calls. `TakeDamage`
 * schedules one of two falls, the fall counts the kill and schedules the sound and the removal,
 * and the removal puts a pooled explosion in the body's place. The kill count in TheVariables is
 * shared by all Drovaks.
 */
#include "enemies/enemy_health.hpp"

#include <string>

#include "enemies/destroy_by_time2.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

constexpr double kDeathFrontDelay = 0.3;
constexpr double kDeathBackDelay = 0.2;
constexpr double kDeathSoundDelay = 0.18;
constexpr double kLyingTime = 7.0;
constexpr double kRemovalDelay = 0.3;
// Lethal hits harder than this throw the Drovak on its back.
constexpr int kFrontFallLimit = 15;

bool battle_decided() {
  return TheVariables::status == battle_status::kGameOver ||
         TheVariables::status == battle_status::kGameOverWon;
}

// Null when the object or its Text is missing; the counters are then left alone.
Text* text_of(World& world, const char* name) {
  Object* o = world.find(name);
  return o != nullptr ? o->get<Text>() : nullptr;
}

}  // namespace

const Operations& EnemyHealth::operations() const {
  static const Operations ops = Operations::of<EnemyHealth>(
      "EnemyHealth", {{"DeathFront", &EnemyHealth::DeathFront},
                      {"DeathBack", &EnemyHealth::DeathBack},
                      {"UpdateDestroyCounts", &EnemyHealth::UpdateDestroyCounts},
                      {"MarineDown", &EnemyHealth::MarineDown},
                      {"DestroyMarine", &EnemyHealth::DestroyMarine}});
  return ops;
}

void EnemyHealth::created() {
  anim.reset(object().get<Animator>());
  enemyAudio.reset(object().get<AudioSource>());
  currentHealth = startingHealth;
  destroycount.reset(text_of(world(), "DestroyCounter"));
  activecount.reset(text_of(world(), "ActiveCounter"));
  Object* pooler = world().find_with_tag("pooler");
  explosionpooler.reset(pooler != nullptr ? pooler->get<PoolerMarineExplosion>() : nullptr);
}

void EnemyHealth::TakeDamage(int amount) {
  if (battle_decided() || isDead) return;
  currentHealth -= amount;
  if (currentHealth > 0) return;
  // One fall per Drovak: further hits before the fall runs would otherwise
  // count the same kill again.
  if (is_invoking("DeathBack") || is_invoking("DeathFront")) return;
  // Only the last hit's amount decides: 15 falls to the front and 16 on the back, whatever health
  // was left.
  if (amount > kFrontFallLimit) {
    invoke("DeathBack", kDeathBackDelay);
  } else {
    invoke("DeathFront", kDeathFrontDelay);
  }
}

void EnemyHealth::DeathFront() { die("DieFront"); }
void EnemyHealth::DeathBack() { die("DieBack"); }

void EnemyHealth::die(const char* trigger) {
  // Takes over from the pending-call check above, which no longer holds once the fall has run.
  isDead = true;
  if (Animator* a = anim.get()) a->set_trigger(trigger);
  UpdateDestroyCounts();
  // After a lethal hit of 20 the fall comes at 0.2 s, the sound at 0.38, `DestroyMarine` at 7.2
  // and the removal at 7.5.
  invoke("MarineDown", kDeathSoundDelay);
  invoke("DestroyMarine", kLyingTime);
}

void EnemyHealth::UpdateDestroyCounts() {
  // Raised before the texts are written, so they include this kill: 12 in total and 5 killed shows
  // 7 left in a Story game and a blank in others.
  TheVariables::marinekilled += 1;
  if (Text* left = activecount.get()) {
    left->text = TheVariables::gametype == "Story"
                     ? std::to_string(TheVariables::marinestotal - TheVariables::marinekilled)
                     : std::string();
  }
  if (Text* destroyed = destroycount.get())
    destroyed->text = std::to_string(TheVariables::marinekilled);
}

void EnemyHealth::MarineDown() {
  if (AudioSource* source = enemyAudio.get()) {
    // The controller plays its shots through this same source, so the clip is swapped just before
    // the sound.
    source->clip = deathClip;
    source->play();
  }
}

void EnemyHealth::DestroyMarine() {
  // Scheduled first, so the body goes even when no explosion is free; the delay keeps it alive
  // while its place is read below.
  world().destroy(object(), kRemovalDelay);
  PoolerMarineExplosion* pool = explosionpooler.get();
  Object* blast = pool != nullptr ? pool->GetMarineExplosionObject() : nullptr;
  if (blast == nullptr) {
    log::info("no explosion free for " + object().name + "; it goes without one");
    return;
  }
  blast->set_position(object().position());
  blast->set_rotation(object().rotation());
  blast->set_active(true);
  if (DestroyByTime2* timer = blast->get<DestroyByTime2>()) timer->turnoff();
}

}  // namespace vx
