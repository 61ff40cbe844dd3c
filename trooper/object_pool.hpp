#pragma once
// The work shared by the five pools: making inactive copies of a template
// and handing out the first free one. A copy is free while it is not active
// in the hierarchy.

#include <string_view>
#include <vector>

#include "platform/prefab.hpp"
#include "platform/ref.hpp"

namespace vx {

class Behaviour;
class Object;

namespace pool {

// Makes an inactive copy of `prefab` at the template's own pose and appends
// it to `copies`. The copy goes with the screen that holds the pool: it is
// made under the topmost ancestor of the pool's object (at the top level when
// the pool's object has no parent), so leaving the screen frees it too.
Object* add_copy(Behaviour& pool, const Prefab& prefab, std::vector<ObjectRef>& copies);

// The first free copy, walking the list from the start; when none is free, a
// new copy of `prefab` if `grow` is set, otherwise null (logged once per
// pool through `logged`).
Object* request(Behaviour& pool, const Prefab& prefab, std::vector<ObjectRef>& copies, bool grow,
                bool& logged);

// Fills `copies` with `amount` copies of `prefab` (none for 0 or less).
void fill(Behaviour& pool, const Prefab& prefab, std::vector<ObjectRef>& copies, int amount);

}  // namespace pool
}  // namespace vx
