/*
 * Places item objects by index on a ring or a line, and finds the centre point of an item's model.
 */
#include "platform/item_selector.hpp"

#include <algorithm>

#include "platform/object.hpp"

namespace vx {

void ItemSelectorLayout::arrange() {
  if (items.empty()) return;
  int count = static_cast<int>(object().children().size());
  // The child count sets the step, in whole degrees: 4 children give 90, which puts item 1 at
  // (radius, 0, 0).
  float step = count > 0 ? static_cast<float>(360 / count) : 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    Object* item = items[i].get();
    if (item == nullptr) continue;
    float fi = static_cast<float>(i);
    if (kind == Kind::ring) {
      // Item 0 stands in front, toward a camera looking along +z.
      Quat turn = Quat::yaw(-step * fi);
      item->set_local_position(turn * Vec3{0, 0, -radius});
      // The half turn points the item's forward axis outward from the ring's centre.
      item->set_local_rotation(turn * Quat::yaw(180));
    } else {
      item->set_local_position(line_direction * (radius * 0.5f * fi));
      item->set_local_rotation(Quat::yaw(180));
    }
  }
}

Vec3 ItemDescriptor::model_center() const {
  const MeshRenderer* r = model.get();
  if (r == nullptr) return object().position();
  return r->object().transform_point(r->offset);
}

}  // namespace vx
