#include "content/menu_figures.hpp"

#include <array>
#include <string>

#include "platform/render.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

void part(Object& root, const char* name, MeshRenderer::Mesh mesh, Vec3 offset, Vec3 size,
          Color color) {
  Object& o = root.world().create(name, &root);
  o.local_position = offset;
  auto& r = o.add<MeshRenderer>();
  r.mesh = mesh;
  r.size = size;
  r.material->color = color;
}

}  // namespace

FigureColors roster_colors(int roster_index) {
  static const std::array<FigureColors, 8> colors = {{
      {{0.25f, 0.4f, 0.7f, 1}, {0.9f, 0.8f, 0.2f, 1}, {0.2f, 0.9f, 1, 1}},
      {{0.7f, 0.25f, 0.3f, 1}, {0.95f, 0.95f, 0.95f, 1}, {1, 0.6f, 0.2f, 1}},
      {{0.3f, 0.55f, 0.3f, 1}, {0.3f, 0.2f, 0.1f, 1}, {0.6f, 1, 0.4f, 1}},
      {{0.55f, 0.3f, 0.65f, 1}, {0.9f, 0.9f, 0.4f, 1}, {1, 0.4f, 0.9f, 1}},
      {{0.8f, 0.55f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1}, {0.3f, 0.8f, 1, 1}},
      {{0.2f, 0.6f, 0.65f, 1}, {0.9f, 0.5f, 0.2f, 1}, {1, 1, 0.5f, 1}},
      {{0.45f, 0.45f, 0.5f, 1}, {0.8f, 0.2f, 0.2f, 1}, {0.9f, 0.2f, 0.2f, 1}},
      {{0.9f, 0.85f, 0.8f, 1}, {0.2f, 0.35f, 0.7f, 1}, {0.2f, 0.5f, 1, 1}},
  }};
  return colors[static_cast<std::size_t>(roster_index) % colors.size()];
}

void add_figure_parts(Object& root, const FigureColors& c) {
  using M = MeshRenderer::Mesh;
  part(root, "Legs", M::box, {0, 0.45f, 0}, {0.45f, 0.9f, 0.3f}, c.trim);
  part(root, "Torso", M::box, {0, 1.2f, 0}, {0.6f, 0.7f, 0.4f}, c.armour);
  part(root, "Head", M::sphere, {0, 1.75f, 0}, {0.35f, 0.35f, 0.35f}, c.armour);
  part(root, "Visor", M::box, {0, 1.77f, 0.15f}, {0.26f, 0.08f, 0.08f}, c.visor);
  part(root, "Gun", M::box, {0.3f, 1.15f, 0.35f}, {0.1f, 0.12f, 0.7f}, {0.15f, 0.15f, 0.15f, 1});
}

}  // namespace vx
