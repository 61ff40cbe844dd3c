/*
 * Holds the steps of a pickup contact, which the pickup behaviours run in order: pickup_taken
 * filters, the effect follows, use_up destroys.
 */
#include "powerups/pickup_touch.hpp"

#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/world.hpp"
#include "state/counts.hpp"

namespace vx {

bool pickup_taken(Object& pickup, const Collider& entering, const std::string& sound) {
  if (entering.object().tag != "Player") return false;
  // Without the sound object or its source the pickup is still taken, only silently.
  if (Object* effects = pickup.world().find("SoundEffects"))
    if (auto* source = effects->get<AudioSource>()) {
      source->clip = sound;
      source->play();
    }
  return true;
}

void raise_charges(Object& pickup, int& charges, int amount, const char* counter, Ref<Text>& text) {
  charges = add_to_count(charges, amount);
  Object* shown = pickup.world().find(counter);
  // A missing counter leaves text null, but the charge is already added.
  text = Ref<Text>(shown != nullptr ? shown->get<Text>() : nullptr);
  if (Text* t = text.get()) t->text = std::to_string(charges);
}

void use_up(Object& pickup) { pickup.world().destroy(pickup); }

}  // namespace vx
