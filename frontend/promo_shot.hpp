#pragma once
// Six posed trooper models that play "GoPlay" on a trigger.

#include "platform/animator.hpp"
#include "platform/behaviour.hpp"
#include "platform/ref.hpp"

namespace vx {

class PromoShot : public Behaviour {
 public:
  ObjectRef Max1, Max2, Max3, Zoe1, Zoe2, Zoe3;
  Ref<Animator> Max1anim, Max2anim, Max3anim, Zoe1anim, Zoe2anim, Zoe3anim;

  void start() override;
  const Operations& operations() const override;
  void PromoShotTrigger();
};

}  // namespace vx
