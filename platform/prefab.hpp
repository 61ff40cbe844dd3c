#pragma once
// A template (prefab) is a named function that builds a fresh object
// hierarchy and sets its designers' values. Every copy is built anew, so it
// starts from the template's own state, with its references wired by the
// function that built it.

#include <functional>
#include <string>

#include "platform/math.hpp"

namespace vx {

class Object;

struct Prefab {
  std::string name;
  // Fills the root (already named after the template and placed) with its
  // components and children.
  std::function<void(Object& root)> build;
  // The template's own pose, used when a copy is made without one.
  Vec3 position{};
  Quat rotation{};

  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace vx
