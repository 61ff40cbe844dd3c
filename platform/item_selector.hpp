#pragma once
// The item-selector layout: lays a carousel's item models out on a ring or a
// line, and gives each item three display texts and its model renderer.

#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/render.hpp"

namespace vx {

class ItemSelectorLayout : public Component {
 public:
  enum class Kind { ring, line };
  Kind kind = Kind::ring;
  float radius = 4;
  Vec3 line_direction{1, 0, 0};
  std::vector<ObjectRef> items;

  // Places item i of `items` (and of the children) around or along the root:
  // on a ring i turns further around the vertical axis so that turning the
  // root by i steps brings item i where item 0 stood; on a line item i stands
  // i half-radii along the direction.
  void arrange();
};

class ItemDescriptor : public Component {
 public:
  std::string text1, text2, text3;
  Ref<MeshRenderer> model;
  // The centre of the model's world bounding box.
  Vec3 model_center() const;
};

}  // namespace vx
