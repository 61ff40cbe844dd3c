#pragma once
// Procedural geometry for the mesh kinds of the scene: every shape fits the
// unit box (-0.5 .. 0.5 on each axis) and is scaled by the renderer's size.
// Round shapes take their segment count from the tessellation of the
// quality level. Faces are shaded flat, so each gets its own normal.

#include <cstdint>
#include <vector>

#include "platform/math.hpp"
#include "platform/render.hpp"

namespace vx::client {

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

// `segments` around round shapes (at least 3).
MeshData build_mesh(MeshRenderer::Mesh kind, int segments);

// The triangles of a mesh with their own corners and each face's outward
// normal: position and normal per corner, six floats, three corners a face.
std::vector<float> flat_faces(const MeshData& mesh);

}  // namespace vx::client
