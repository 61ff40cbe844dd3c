/*
 * Runs a Drovak as a small state machine over `enemyaction`. `created` gathers the components and
 * the bullet pool, `start` looks up the trooper, and `update` settles death and absence before it
 * passes a trooper inside the zone to `hunt` and one outside to `guard`. A volley runs on delayed
 * calls made by name: two to `firingbullets`, then `doneshooting`, which sets the state back to
 * standing.
 */
#include "enemies/enemy_controller.hpp"

#include "enemies/destroy_by_contact3.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "state/trooper_status.hpp"

namespace vx {
namespace {

constexpr float kMinStopDistance = 0.7f;
constexpr float kMaxStopDistance = 1.2f;
// Outside its zone rectangle a Drovak fires only at a trooper this close.
constexpr float kCloseFireDistance = 1.8f;
constexpr float kTurnRate = 10.0f;
// Seconds from the start of a volley; both shots have to come before its end, which puts the
// Drovak back to standing.
constexpr double kFirstShot = 0.2;
constexpr double kSecondShot = 0.7;
constexpr double kVolleyEnd = 1.0;
constexpr float kBulletSpeed = 5.0f;
constexpr double kCelebrationDelay = 0.75;
// Drovaks away from the fallen trooper see the loss a little later.
constexpr double kFarCelebrationDelay = 1.25;

// The trooper's state is a number and the battle's a text: the number is
// looked at first, so a battle in play costs no text comparison a frame.
bool battle_lost() {
  return TheVariables::trooperstatus == trooper_status::kFallen &&
         TheVariables::status == battle_status::kGameOver;
}

}  // namespace

const Operations& EnemyController::operations() const {
  static const Operations ops = Operations::of<EnemyController>(
      "EnemyController", {{"firingbullets", &EnemyController::firingbullets},
                          {"doneshooting", &EnemyController::doneshooting},
                          {"celebration", &EnemyController::celebration}});
  return ops;
}

float EnemyController::now() const { return static_cast<float>(world().time().time); }

void EnemyController::created() {
  enemyHealth = object().get<EnemyHealth>();
  nav = object().get<NavAgent>();
  anim = object().get<Animator>();
  enemyaction = kStanding;
  nextfire = now() + firerate;
  if (nav != nullptr) nav->speed = speed;
  // Drawn once for each Drovak, so several that hunt the same trooper stop at different distances.
  stopdist = world().random().range(kMinStopDistance, kMaxStopDistance);
  audio = object().get<AudioSource>();
  Object* pooler = world().find_with_tag("pooler");
  bulletpooler.reset(pooler != nullptr ? pooler->get<PoolerMarineBullet>() : nullptr);
}

void EnemyController::start() {
  player.reset(world().find_with_tag("Player"));
  if (nav == nullptr) return;
  if (Object* trooper = player.get()) nav->set_destination(trooper->position());
  // The agent knows its destination but is held until `hunt` resumes it.
  nav->stop();
}

void EnemyController::update() {
  // Each look through a handle asks the world whether its object lives:
  // the trooper's is looked through once a frame.
  Object* trooper = player.get();
  // Looked up again each frame while there is none, so a trooper that enters later is still found.
  if (trooper == nullptr) {
    player.reset(world().find_with_tag("Player"));
    trooper = player.get();
  }
  // Without this return `hunt` or `guard` would schedule the celebration again every frame.
  if (enemyaction == kCelebrating) return;
  // Comes before the check for a missing trooper, so a dead Drovak shuts down even on an empty
  // field.
  if (enemyHealth != nullptr && enemyHealth->currentHealth <= 0) {
    shut_down();
    return;
  }
  if (trooper == nullptr) return;  // nobody on the field to hunt
  const Vec3 p = trooper->position();
  const Vec3 aim = p - object().position();
  const float d = aim.length();
  if (in_zone(p)) {
    hunt(d, p, aim);
  } else {
    guard(d, aim);
  }
}

void EnemyController::hunt(float d, Vec3 trooper, Vec3 aim) {
  const int status = TheVariables::trooperstatus;
  if (battle_lost()) {
    invoke("celebration", kCelebrationDelay);
    enemyaction = kCelebrating;
  } else if (status == trooper_status::kCloaked || status == trooper_status::kUncloakRequested) {
    halt();
  } else if (d > stopdist) {
    // Resuming and the animation belong to the change from standing to walking; later frames only
    // refresh the destination.
    if (enemyaction == kStanding) {
      if (nav != nullptr) nav->resume();
      enemyaction = kWalking;
      if (anim != nullptr) anim->set_bool("IsWalking", true);
    }
    // While a volley runs the agent stands, so it only learns the destination.
    if (nav != nullptr) nav->set_destination(trooper);
  } else if (d < stopdist && enemyaction == kStanding && now() > nextfire) {
    start_volley();
  } else if (d < stopdist && enemyaction == kWalking) {
    halt();
  } else if (enemyaction == kShooting) {
    // Keeps turning during the volley, and since each shot reads the heading when it is fired, the
    // second can go another way than the first.
    turn_toward(aim);
  } else if (enemyaction == kStanding && d < stopdist && now() < nextfire) {
    turn_toward(aim);
  }
}

void EnemyController::guard(float d, Vec3 aim) {
  const int status = TheVariables::trooperstatus;
  if (battle_lost()) {
    invoke("celebration", kFarCelebrationDelay);
    enemyaction = kCelebrating;
  } else if (trooper_status::in_cloak(status)) {
    halt();
  } else if (enemyaction == kWalking) {
    // The trooper has left the zone, so the chase ends where the Drovak stands.
    halt();
  } else if (d < kCloseFireDistance && enemyaction == kStanding && now() > nextfire) {
    start_volley();
  } else if (d < stopdist && enemyaction == kStanding && now() < nextfire) {
    turn_toward(aim);
  }
}

void EnemyController::halt() {
  if (nav != nullptr) nav->stop();
  enemyaction = kStanding;
  if (anim != nullptr) anim->set_bool("IsWalking", false);
  // Clears the wait: a Drovak that has just walked up can open fire on the next frame, while one
  // that stays put waits out `firerate` between volleys.
  nextfire = 0;
}

void EnemyController::start_volley() {
  enemyaction = kShooting;
  if (anim != nullptr) anim->set_bool("IsShooting", true);
  // Counted from the start of the volley. With a `firerate` of 2, a volley begun at 10 s fires at
  // 10.2 and 10.7, ends at 11, and the next can begin after 12.
  nextfire = now() + firerate;
  invoke("firingbullets", kFirstShot);
  invoke("firingbullets", kSecondShot);
  invoke("doneshooting", kVolleyEnd);
}

void EnemyController::turn_toward(Vec3 aim) {
  if (aim.sqr_length() < 1e-10f) return;  // standing on the trooper: no direction
  const float t = kTurnRate * world().time().delta;
  object().set_rotation(slerp(object().rotation(), Quat::look_rotation(aim), t));
}

void EnemyController::shut_down() {
  if (nav != nullptr) {
    nav->stop();
    nav->enabled = false;
  }
  // With the collider off the fallen body stops nothing more; the object itself stays until
  // EnemyHealth removes it.
  if (Collider* body = object().get<Collider>()) body->enabled = false;
  enabled = false;
}

void EnemyController::firingbullets() {
  PoolerMarineBullet* pool = bulletpooler.get();
  // A missing pool and a pool that hands out nothing both end as null, and the shot is dropped.
  Object* shot = pool != nullptr ? pool->GetMarineBulletObject() : nullptr;
  if (shot == nullptr) {
    log::info(object().name + " has no bullet to fire; the shot is skipped");
    return;
  }
  if (audio != nullptr) audio->play();
  const Object* muzzle = gunPosition.get();
  const Object& from = muzzle != nullptr ? *muzzle : object();
  // Placed before it is switched on, so the bullet doesn't show up where its last flight ended.
  shot->set_position(from.position());
  shot->set_rotation(from.rotation());
  shot->set_active(true);
  // Set for every shot, because the pool's bullets may have been fired by another Drovak before.
  if (auto* contact = shot->get<DestroyByContact3>()) contact->impact = id == 1 ? 15 : 10;
  // The flight follows the Drovak's own heading, not the muzzle's; the muzzle gives only the place
  // and the bullet's rotation.
  if (Body* body = shot->get<Body>()) body->velocity = object().forward() * kBulletSpeed;
}

void EnemyController::doneshooting() {
  enemyaction = kStanding;
  if (anim != nullptr) anim->set_bool("IsShooting", false);
}

void EnemyController::celebration() {
  if (nav != nullptr) nav->enabled = false;
  if (anim != nullptr) anim->set_trigger("Won");
}

}  // namespace vx
