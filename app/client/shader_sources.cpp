#include "app/client/shader_sources.hpp"

namespace vx::client::shaders {

const char* const kSceneVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 7) in vec3 a_normal;
layout(location = 1) in vec4 a_model0;
layout(location = 2) in vec4 a_model1;
layout(location = 3) in vec4 a_model2;
layout(location = 4) in vec4 a_model3;
layout(location = 5) in vec4 a_color;
layout(location = 6) in vec4 a_params;
uniform mat4 u_view_proj;
uniform vec3 u_camera;
uniform vec3 u_light_dir;
uniform vec2 u_fog_range;
flat out vec4 v_color;
out float v_fog;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  // Each face has its own normal, so the whole face takes one shade.
  vec3 n = normalize(transpose(inverse(mat3(model))) * a_normal);
  vec3 lit = a_color.rgb;
  if (a_params.x < 0.5) {
    float diffuse = max(dot(n, -u_light_dir), 0.0);
    vec3 ambient = mix(vec3(0.28, 0.26, 0.24), vec3(0.42, 0.46, 0.52), n.y * 0.5 + 0.5);
    lit = a_color.rgb * (ambient + diffuse * vec3(0.75, 0.72, 0.66));
  }
  v_color = vec4(lit, a_color.a);
  float dist = length(u_camera - world.xyz);
  v_fog = clamp((dist - u_fog_range.x) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);
  gl_Position = u_view_proj * world;
}
)";

const char* const kSceneFragment = R"(
flat in vec4 v_color;
in float v_fog;
uniform vec3 u_fog_color;
out vec4 o_color;
void main() { o_color = vec4(mix(v_color.rgb, u_fog_color, v_fog), v_color.a); }
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  vec2 ndc = a_position / u_screen * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// The mode is a uniform, the same for a whole draw: a software rasteriser
// then samples only the texture it needs.
const char* const kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform int u_mode;
uniform sampler2D u_font;
uniform sampler2D u_sprites;
out vec4 o_color;
void main() {
  if (u_mode == 0) {
    o_color = v_color;
  } else if (u_mode == 1) {
    o_color = vec4(v_color.rgb, v_color.a * texture(u_font, v_uv).r);
  } else {
    o_color = v_color * texture(u_sprites, v_uv);
  }
}
)";

const char* const kPresentVertex = R"(
uniform vec2 u_shift;
out vec2 v_uv;
void main() {
  // One triangle that covers the screen, from the vertex number alone.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p + u_shift;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One tap and nothing else: on a software rasteriser a pass over every
// window pixel adds about a third to a full-size frame, and every tap or
// test in it adds to that. The smoothing read is the same one tap through
// the linear filter; searching each pixel's neighbours for an edge took five
// taps and cost about 40% more.
const char* const kPresentFragment = R"(
in vec2 v_uv;
uniform sampler2D u_image;
out vec4 o_color;
void main() { o_color = vec4(texture(u_image, v_uv).rgb, 1.0); }
)";

}  // namespace vx::client::shaders
