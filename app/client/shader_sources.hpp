#pragma once
// The shaders, written once in the common subset of GLSL 3.30 core and GLSL
// ES 3.00: the front end prefixes the version line of the context it runs on.

namespace vx::client::shaders {

// Flat-shaded (each face lit once from its own normal), one directional
// light, sky and ground ambient, linear fog. Per vertex: position and face
// normal; per instance: model matrix, colour, and (emissive, 0, 0, 0).
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;

// The interface: solid rectangles, text from the font atlas, sprites.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// The 3D image, drawn at a lower resolution, scaled up to the window. Read
// through the linear filter a quarter of a texel off each pixel's centre,
// the same pass smooths the image's edges (`u_shift` is that offset).
extern const char* const kPresentVertex;
extern const char* const kPresentFragment;

}  // namespace vx::client::shaders
