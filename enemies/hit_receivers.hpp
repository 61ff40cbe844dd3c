#pragma once
// The two receivers of damage, as the contact behaviours reach them: the
// trooper's controller on an object tagged "Player" and the health of an
// object tagged "Enemy". An object that carries no receiver takes nothing.

namespace vx {

class Object;

// PlayerController.TakeDamage on the object, when it has one.
void damage_trooper(Object& trooper, int amount);
// EnemyHealth.TakeDamage on the object, when it has one.
void damage_drovak(Object& drovak, int amount);

}  // namespace vx
