#pragma once
// How the contact behaviours reach what they hit: the party of a collision,
// and the two receivers of damage, the trooper's controller on an object
// tagged "Player" and the health of an object tagged "Enemy". An object that
// carries no receiver takes nothing.

namespace vx {

class Object;
struct Collision;

// What a collision touched: the object of the collider that was hit (a
// trooper's shield, say, though the trooper's body carries it), or the
// other body's object when no collider is named.
Object* contact_party(const Collision& collision);

// PlayerController.TakeDamage on the object, when it has one.
void damage_trooper(Object& trooper, int amount);
// EnemyHealth.TakeDamage on the object, when it has one.
void damage_drovak(Object& drovak, int amount);

}  // namespace vx
