/*
 * Runs a shooter with two states in enemyaction: 0 while waiting and 2 during a volley. Once the
 * clock passes nextfire, update opens a volley and schedules two shots and its end; doneshooting
 * then returns the state to 0. Bullets come from a pool looked up by tag at start.
 */
#include "frontend/intro_marine.hpp"

#include "platform/physics.hpp"
#include "platform/world.hpp"

namespace vx {

const Operations& IntroMarine::operations() const {
  static const Operations ops =
      Operations::of<IntroMarine>("IntroMarine", {{"firingbullets", &IntroMarine::firingbullets},
                                                  {"doneshooting", &IntroMarine::doneshooting},
                                                  {"celebration", &IntroMarine::celebration}});
  return ops;
}

void IntroMarine::start() {
  anim = Ref<Animator>(object().get<Animator>());
  enemyaction = 0;
  randomnumber = static_cast<float>(world().random().range(2, 6));
  // With firerate 2 and a draw of 3, the first volley comes 5 s after start.
  nextfire = static_cast<float>(world().time().time) + firerate + randomnumber;
  audio = Ref<AudioSource>(object().get<AudioSource>());
  if (Object* pooler = world().find_with_tag("pooler"))
    bulletpooler = Ref<PoolerMarineBullet>(pooler->get<PoolerMarineBullet>());
}

void IntroMarine::update() {
  Object* target = player.get();
  Vec3 aim = target != nullptr ? target->position() - object().position() : Vec3{};
  float d = aim.length();
  float now = static_cast<float>(world().time().time);
  if (enemyaction == 0 && now > nextfire) {
    enemyaction = 2;
    if (Animator* a = anim.get()) a->set_bool("IsShooting", true);
    randomnumber = static_cast<float>(world().random().range(1, 5));
    // The pause counts from the start of this volley. With firerate 2 and a draw of at least 1 it
    // lasts 3 s or more, well after doneshooting resets the state at 1 s.
    nextfire = now + firerate + randomnumber;
    invoke("firingbullets", 0.2);
    invoke("firingbullets", 0.7);
    invoke("doneshooting", 1.0);
    return;
  }
  if (target == nullptr) return;
  if (enemyaction == 2) turn_toward(aim);
  // While waiting, it turns only toward a target closer than 0.8 units; during a volley distance
  // does not matter.
  if (enemyaction == 0 && d < 0.8f && now < nextfire) turn_toward(aim);
}

void IntroMarine::turn_toward(Vec3 aim) {
  // A direction of almost no length gives no usable facing, so the rotation is left alone.
  if (aim.sqr_length() < 1e-10f) return;
  // The share of the remaining turn made this frame: 0.2 for a frame of 0.02 s.
  float t = 10 * world().time().delta;
  object().set_rotation(slerp(object().rotation(), Quat::look_rotation(aim), t));
}

void IntroMarine::firingbullets() {
  PoolerMarineBullet* pool = bulletpooler.get();
  Object* bullet = pool != nullptr ? pool->GetMarineBulletObject() : nullptr;
  if (bullet == nullptr) return;  // the pool is spent: this shot is skipped
  if (Object* muzzle = gunPosition.get()) {
    bullet->set_position(muzzle->position());
    bullet->set_rotation(muzzle->rotation());
  } else {
    bullet->set_position(object().position());
    bullet->set_rotation(object().rotation());
  }
  bullet->set_active(true);
  // The bullet takes its pose from the muzzle but flies along this object's own forward axis.
  if (auto* body = bullet->get<Body>()) body->velocity = object().forward() * 6.0f;
  call_behaviour(bullet, "DestroyByContact3", "turnoff");
  if (AudioSource* a = audio.get()) a->play();
}

void IntroMarine::doneshooting() {
  enemyaction = 0;
  if (Animator* a = anim.get()) a->set_bool("IsShooting", false);
}

void IntroMarine::celebration() {
  if (Animator* a = anim.get()) a->set_trigger("Won");
}

}  // namespace vx
