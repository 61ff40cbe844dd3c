#pragma once
// The battle's "pooler" object: the five projectile and explosion pools with
// their templates and sizes.

namespace vx {

class Object;

// Builds the pooler under `parent` and returns it.
Object& build_pooler(Object& parent);

}  // namespace vx
