/*
 * Looks up the animators of six models once at start, then sets the same trigger on each of them
 * when the registered operation is called.
 */
#include "frontend/promo_shot.hpp"

#include "platform/object.hpp"

namespace vx {

const Operations& PromoShot::operations() const {
  static const Operations ops =
      Operations::of<PromoShot>("PromoShot", {{"PromoShotTrigger", &PromoShot::PromoShotTrigger}});
  return ops;
}

void PromoShot::start() {
  // An unset model yields an empty Ref, which PromoShotTrigger skips.
  auto take = [](const ObjectRef& o) { return Ref<Animator>(o ? o->get<Animator>() : nullptr); };
  Max1anim = take(Max1);
  Max2anim = take(Max2);
  Max3anim = take(Max3);
  Zoe1anim = take(Zoe1);
  Zoe2anim = take(Zoe2);
  Zoe3anim = take(Zoe3);
}

void PromoShot::PromoShotTrigger() {
  for (const Ref<Animator>* a : {&Max1anim, &Max2anim, &Max3anim, &Zoe1anim, &Zoe2anim, &Zoe3anim})
    if (Animator* anim = a->get()) anim->set_trigger("GoPlay");
}

}  // namespace vx
