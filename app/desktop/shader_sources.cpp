/*
 * Holds the GLSL for three programs: the lit scene, the interface, and the pass that puts an image
 * on the screen. The strings have no #version line, so one must be put before them when they are
 * compiled. Attribute locations and uniform names must match the code that feeds them.
 */
#include "app/desktop/shader_sources.hpp"

namespace vx::desktop::shaders {

// The four model vectors are the columns of the matrix, not its rows.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_model0;
layout(location = 2) in vec4 a_model1;
layout(location = 3) in vec4 a_model2;
layout(location = 4) in vec4 a_model3;
layout(location = 5) in vec4 a_color;
layout(location = 6) in vec4 a_params;
uniform mat4 u_view_proj;
out vec3 v_world;
out vec4 v_color;
flat out float v_emissive;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_color = a_color;
  v_emissive = a_params.x;
  gl_Position = u_view_proj * world;
}
)";

// The normal is turned towards the eye, so the winding does not affect the light. Emissive
// surfaces skip the lighting but still fade into fog: with a range of 50 to 150, distance 100 is
// half fog.
const char* const kSceneFragment = R"(
in vec3 v_world;
in vec4 v_color;
flat in float v_emissive;
uniform vec3 u_camera;
uniform vec3 u_light_dir;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
out vec4 o_color;
void main() {
  // The face normal from the triangle itself: every face shades flat.
  vec3 n = normalize(cross(dFdx(v_world), dFdy(v_world)));
  vec3 to_eye = u_camera - v_world;
  if (dot(n, to_eye) < 0.0) n = -n;
  vec3 lit = v_color.rgb;
  if (v_emissive < 0.5) {
    float diffuse = max(dot(n, -u_light_dir), 0.0);
    vec3 ambient = mix(vec3(0.28, 0.26, 0.24), vec3(0.42, 0.46, 0.52), n.y * 0.5 + 0.5);
    lit = v_color.rgb * (ambient + diffuse * vec3(0.75, 0.72, 0.66));
  }
  float dist = length(to_eye);
  float fog = clamp((dist - u_fog_range.x) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);
  o_color = vec4(mix(lit, u_fog_color, fog), v_color.a);
}
)";

// Positions count from the top left with y down, hence the flip: (0, 0) becomes (-1, 1).
const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
flat out float v_mode;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_mode = a_mode;
  vec2 ndc = a_position / u_screen * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// Mode 0 is plain colour, 1 takes coverage from the font's red channel, 2 tints a sprite.
const char* const kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
flat in float v_mode;
uniform sampler2D u_font;
uniform sampler2D u_sprites;
out vec4 o_color;
void main() {
  if (v_mode < 0.5) {
    o_color = v_color;
  } else if (v_mode < 1.5) {
    o_color = vec4(v_color.rgb, v_color.a * texture(u_font, v_uv).r);
  } else {
    o_color = v_color * texture(u_sprites, v_uv);
  }
}
)";

// Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), so no vertex buffer is read.
const char* const kPresentVertex = R"(
out vec2 v_uv;
void main() {
  // One triangle that covers the screen, from the vertex number alone.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kPresentFragment = R"(
in vec2 v_uv;
uniform sampler2D u_image;
out vec4 o_color;
void main() { o_color = vec4(texture(u_image, v_uv).rgb, 1.0); }
)";

}  // namespace vx::desktop::shaders
