#include "battle/zone_controller.hpp"

#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

constexpr double kCloseSoundDelay = 4.5;
constexpr double kCloseDelay = 5;
constexpr double kCarryDelay = 0.7;
constexpr double kReopenDelay = 5;

// Whether a taking part collider of `o` or of its descendants touches the
// volume. Walked by recursion, as this runs every fixed step while a body
// stands where it was put down, and a list would be allocated each time.
bool touches_volume(const Object& o, const Collider& volume) {
  for (const auto& component : o.components())
    if (auto* c = dynamic_cast<const Collider*>(component.get());
        c != nullptr && c->participating() && c->touches(volume))
      return true;
  for (const Object* child : o.children())
    if (touches_volume(*child, volume)) return true;
  return false;
}

// A zone's trigger volume: the capsule collider on its object.
Collider* capsule_of(const Object* zone) {
  if (zone == nullptr) return nullptr;
  for (const auto& component : zone->components())
    if (auto* c = dynamic_cast<Collider*>(component.get());
        c != nullptr && c->shape == Collider::Shape::capsule)
      return c;
  return nullptr;
}

}  // namespace

const Operations& ZoneController::operations() const {
  static const Operations ops = Operations::of<ZoneController>(
      "ZoneController", {{"StartingZone", &ZoneController::StartingZone},
                         {"CloseStartZone", &ZoneController::CloseStartZone},
                         {"CloseStartZone1", &ZoneController::CloseStartZone1},
                         {"CloseStartZone2", &ZoneController::CloseStartZone2},
                         {"TransferPlayerP1", &ZoneController::TransferPlayerP1},
                         {"TransferPlayerP2", &ZoneController::TransferPlayerP2}});
  return ops;
}

void ZoneController::start() {
  if (zonetype != 0 && paired_volume() == nullptr)
    log::warning("transport zone \"" + object().name +
                 "\" has no paired zone with a capsule trigger; it carries nobody");
  StartingZone();
}

void ZoneController::StartingZone() {
  if (zonetype != 0) return;
  object().set_active(true);
  // With the quick guide shown, the battle controller closes the zone when
  // the battle starts.
  if (TheVariables::guide == 0) CloseStartZone();
}

void ZoneController::CloseStartZone() {
  invoke("CloseStartZone1", kCloseSoundDelay);
  invoke("CloseStartZone2", kCloseDelay);
}

void ZoneController::CloseStartZone1() { play_sound(); }

void ZoneController::CloseStartZone2() { object().set_active(false); }

void ZoneController::fixed_update() {
  if (Object* body = arrived.get(); body != nullptr && !holds(*body)) arrived.reset();
}

void ZoneController::trigger_entered(Collider& other) {
  Body* body = other.attached_body();
  Object& entering = body != nullptr ? body->object() : other.object();
  if (entering.tag != "Player" || TheVariables::status != battle_status::kPlaying) return;
  // Still standing where it was put down.
  if (&entering == arrived.get()) return;
  // A zone without a pair has nowhere to carry the trooper to.
  Collider* volume = paired_volume();
  if (volume == nullptr) return;
  play_sound();
  transportitem = ObjectRef(entering);
  volume->enabled = false;
  invoke("TransferPlayerP1", kCarryDelay);
  invoke("TransferPlayerP2", kReopenDelay);
}

void ZoneController::TransferPlayerP1() {
  Object* item = transportitem.get();
  Object* pair = TransportZone.get();
  if (item == nullptr || pair == nullptr) return;
  item->set_position(pair->position());
  if (auto* arrival = pair->get<ZoneController>()) arrival->arrived = ObjectRef(item);
}

void ZoneController::TransferPlayerP2() {
  if (Collider* volume = paired_volume()) volume->enabled = true;
}

void ZoneController::play_sound() {
  if (auto* sound = object().get<AudioSource>()) sound->play();
}

Collider* ZoneController::paired_volume() const { return capsule_of(TransportZone.get()); }

bool ZoneController::holds(const Object& body) const {
  const Collider* volume = capsule_of(&object());
  return volume != nullptr && touches_volume(body, *volume);
}

}  // namespace vx
