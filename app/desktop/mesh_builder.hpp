#pragma once
// Procedural geometry for the mesh kinds of the scene: every shape fits the
// unit box (-0.5 .. 0.5 on each axis) and is scaled by the renderer's size.
// Only positions are made: the shaders shade each face flat from the
// triangle itself. Round shapes take their segment count from the
// tessellation of the quality level.

#include <cstdint>
#include <vector>

#include "platform/math.hpp"
#include "platform/render.hpp"

namespace vx::desktop {

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

// `segments` around round shapes (at least 3).
MeshData build_mesh(MeshRenderer::Mesh kind, int segments);

}  // namespace vx::desktop
