// The contact events of a physics step: which touching pairs began to
// touch in it, and their delivery to the behaviours of both parties.
#include "platform/behaviour.hpp"
#include "platform/object.hpp"
#include "platform/physics_state.hpp"

namespace vx {

void PhysicsWorld::Impl::collect_begun() {
  // Both lists are sorted by key, the pair's serials, which follow
  // registration order.
  begun.clear();
  std::size_t p = 0;
  for (const Contact& c : current) {
    while (p < previous.size() && previous[p].key < c.key) ++p;
    bool known = p < previous.size() && previous[p].key == c.key &&
                 previous[p].stamp_a == c.stamp_a && previous[p].stamp_b == c.stamp_b;
    if (!known) begun.push_back(c);
  }
  previous.swap(current);
}

void PhysicsWorld::Impl::dispatch() {
  for (const Contact& c : begun) {
    deliver(c.slot_a, c.slot_b, c.normal, c.trigger);
    deliver(c.slot_b, c.slot_a, -c.normal, c.trigger);
  }
}

void PhysicsWorld::Impl::deliver(std::uint32_t receiver_slot, std::uint32_t other_slot, Vec3 normal,
                                 bool trigger) {
  if (!alive(receiver_slot) || !alive(other_slot)) return;
  Collider* receiver = colliders[receiver_slot];
  Collider* other = colliders[other_slot];
  if (!receiver->participating()) return;
  Body* own_body = receiver->attached_body();
  Body* other_body = other->attached_body();
  Collision collision{other_body != nullptr ? &other_body->object() : &other->object(), other,
                      normal};
  Object* parties[2] = {&receiver->object(), nullptr};
  if (own_body != nullptr && &own_body->object() != parties[0]) parties[1] = &own_body->object();
  for (Object* party : parties) {
    if (party == nullptr) continue;
    const std::size_t count = party->components().size();
    for (std::size_t k = 0; k < count && k < party->components().size(); ++k) {
      Behaviour* behaviour = party->components()[k]->as_behaviour();
      if (behaviour == nullptr) continue;
      // A handler before this one may have switched anything off or removed it.
      if (!alive(receiver_slot) || !alive(other_slot)) return;
      if (!receiver->participating()) return;
      if (party->destroy_pending() || !behaviour->awakened() || !behaviour->active_and_enabled())
        continue;
      if (trigger) {
        behaviour->trigger_entered(*other);
      } else {
        behaviour->collision_entered(collision);
      }
    }
  }
}

}  // namespace vx
