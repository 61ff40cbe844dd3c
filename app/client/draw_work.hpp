#pragma once
// Work of the renderers that a steady frame does not do, counted since they
// started: a shell that reads the counts before and after a frame can tell
// what made that frame slow.

namespace vx::client {

struct DrawWork {
  // A drawing state (a pass, mesh kind, blending or target kind) used for
  // the first time, which a driver may answer by compiling a shader variant.
  long long first_draws = 0;
  long long buffers_made = 0;    // render target buffers made
  long long buffer_growths = 0;  // an instance or vertex buffer grew
  long long meshes_built = 0;    // a tessellation built on the way
  long long texts_laid_out = 0;
};

}  // namespace vx::client
