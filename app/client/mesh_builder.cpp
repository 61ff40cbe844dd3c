/*
 * Generates shapes as indexed triangles and expands them for flat shading. Boxes and planes are
 * put together from quads, while the round kinds sweep a profile of radius and height around y in
 * revolve. flat_faces then derives each normal from the order of a triangle's corners, so winding
 * is the rule that all the shapes share: a reversed triangle would get an inward normal.
 */
#include "app/client/mesh_builder.hpp"

#include <algorithm>
#include <cmath>

namespace vx::client {
namespace {

// The corners must run counter-clockwise seen from outside; the two triangles share the diagonal
// from a to c. base is read before the insert, so a box's second quad starts at 4 and adds 4, 5, 6
// and 4, 6, 7.
void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  auto base = static_cast<std::uint32_t>(m.positions.size());
  m.positions.insert(m.positions.end(), {a, b, c, d});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData box() {
  MeshData m;
  const float h = 0.5f;
  quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // +z
  quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // -z
  quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});      // +x
  quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // -x
  quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});      // +y
  quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // -y
  return m;
}

MeshData plane() {
  MeshData m;
  // A single face wound towards +y; there is no underside.
  quad(m, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f});
  return m;
}

// A surface of revolution about y: `profile` gives (radius, height) from
// bottom to top; rings of zero radius close the shape.
MeshData revolve(const std::vector<Vec2>& profile, int segments) {
  MeshData m;
  // One vertex more than segments, because the seam is stored twice, at angle 0 and at the full
  // turn. That lets b = a + 1 hold for the last segment without wrapping.
  const auto ring = static_cast<std::uint32_t>(segments + 1);
  for (const Vec2& p : profile)
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      m.positions.push_back({p.x * std::sin(a), p.y, p.x * std::cos(a)});
    }
  for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // a and b lie on the lower ring, with c and d right above them. The angle runs from +z
      // towards +x, which makes a, b, d and a, d, c counter-clockwise from outside.
      std::uint32_t a = r * ring + s, b = a + 1, c = a + ring, d = c + 1;
      // Skip triangles that collapse at a pole.
      if (profile[r].x > 0) m.indices.insert(m.indices.end(), {a, b, d});
      if (profile[r + 1].x > 0) m.indices.insert(m.indices.end(), {a, d, c});
    }
  return m;
}

std::vector<Vec2> sphere_profile(int rings) {
  std::vector<Vec2> p;
  for (int i = 0; i <= rings; ++i) {
    float t = kPi * static_cast<float>(i) / static_cast<float>(rings);
    p.push_back({0.5f * std::sin(t), -0.5f * std::cos(t)});
  }
  return p;
}

std::vector<Vec2> capsule_profile(int rings) {
  // Caps of a quarter of the height each, so a capsule of height twice its
  // width has round ends.
  std::vector<Vec2> p;
  int half = std::max(2, rings / 2);
  for (int i = 0; i <= half; ++i) {
    float t = kPi / 2 * static_cast<float>(i) / static_cast<float>(half);
    p.push_back({0.5f * std::sin(t), -0.25f - 0.25f * std::cos(t)});
  }
  // Starts at radius 0.5 and height 0.25, straight above the lower cap's last ring at -0.25. The
  // band that revolve puts between those two rings is the capsule's straight side.
  for (int i = 0; i <= half; ++i) {
    float t = kPi / 2 * static_cast<float>(i) / static_cast<float>(half);
    p.push_back({0.5f * std::cos(t), 0.25f + 0.25f * std::sin(t)});
  }
  return p;
}

}  // namespace

MeshData build_mesh(MeshRenderer::Mesh kind, int segments) {
  segments = std::max(3, segments);
  // At least 2, since a sphere of one ring would have only its two poles and no triangles. 12
  // segments give 6 rings.
  const int rings = std::max(2, segments / 2);
  switch (kind) {
    case MeshRenderer::Mesh::box:
      return box();
    case MeshRenderer::Mesh::plane:
      return plane();
    case MeshRenderer::Mesh::sphere:
      return revolve(sphere_profile(rings), segments);
    case MeshRenderer::Mesh::capsule:
      return revolve(capsule_profile(rings), segments);
    case MeshRenderer::Mesh::cylinder:
      // Starting and ending at radius 0 adds the flat discs that close both ends.
      return revolve({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, segments);
    case MeshRenderer::Mesh::cone:
      return revolve({{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, segments);
  }
  // Reached by a kind that matches no case above.
  return box();
}

std::vector<float> flat_faces(const MeshData& mesh) {
  std::vector<float> out;
  out.reserve(mesh.indices.size() * 6);
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
               c = mesh.positions[mesh.indices[i + 2]];
    // Points outward only because the corners are counter-clockwise.
    const Vec3 n = cross(b - a, c - a).normalized();
    for (const Vec3& p : {a, b, c}) out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  return out;
}

}  // namespace vx::client
