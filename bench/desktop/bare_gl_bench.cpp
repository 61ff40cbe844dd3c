// bare-gl-bench: the least a program must do to draw a frame like the
// game's, to put the game's frame rate in proportion. SDL and OpenGL only:
// a window of the same size, a given number of flat-shaded, depth-tested
// triangles in a given number of draw calls covering the screen, drawn (like
// the game's 3D views) into a buffer at a resolution scale and sample count
// that is then brought to the window.
//
//   bare-gl-bench [--size WxH] [--triangles N] [--calls N] [--samples N]
//                 [--scale F] [--frames N]
#include <SDL.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Settings {
  int width = 1280, height = 720;
  int triangles = 7561, calls = 45, samples = 0, frames = 600;
  float scale = 1;
};

// Reads key and value pairs, so i steps by two and stops before a key that has no value; the
// parity test at the end then turns that key down. An unknown key fails at once. Text that is not
// a number becomes 0, which the final test rejects for triangles, calls, frames and scale, while
// for samples it means none.
bool parse(int argc, char** argv, Settings& s) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const char* value = argv[i + 1];
    if (key == "--size") {
      // Both numbers must convert: "1280x720" gives 2, "1280" alone gives 1 and is refused.
      if (std::sscanf(value, "%dx%d", &s.width, &s.height) != 2) return false;
    } else if (key == "--triangles") {
      s.triangles = std::atoi(value);
    } else if (key == "--calls") {
      s.calls = std::atoi(value);
    } else if (key == "--samples") {
      s.samples = std::atoi(value);
    } else if (key == "--scale") {
      s.scale = std::strtof(value, nullptr);
    } else if (key == "--frames") {
      s.frames = std::atoi(value);
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && s.triangles > 0 && s.calls > 0 && s.frames > 0 && s.scale > 0;
}

GLuint compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

GLuint program(const char* vertex, const char* fragment) {
  GLuint p = glCreateProgram();
  glAttachShader(p, compile(GL_VERTEX_SHADER, vertex));
  glAttachShader(p, compile(GL_FRAGMENT_SHADER, fragment));
  glLinkProgram(p);
  return p;
}

// Positions arrive in clip space already, so no matrix is needed. The colour is not interpolated;
// grid() gives a triangle's three corners the same one, so it does not matter which vertex
// supplies it.
const char* const kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_color;
flat out vec3 v_color;
void main() { v_color = a_color; gl_Position = vec4(a_position, 1.0); }
)";
const char* const kFlatFragment = R"(#version 330 core
flat in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
)";
// Makes one triangle from the vertex number alone, without a vertex buffer: ids 0, 1, 2 give p =
// (0,0), (2,0), (0,2), that is clip corners (-1,-1), (3,-1), (-1,3). The part inside the screen is
// the whole screen, with v_uv running from 0 to 1 across it.
const char* const kPresentVertex = R"(#version 330 core
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* const kPresentFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_image;
out vec4 o_color;
void main() { o_color = vec4(texture(u_image, v_uv).rgb, 1.0); }
)";

// Triangles in a grid over the screen, two a cell, at depths that vary.
std::vector<float> grid(int triangles) {
  // Rounds up, so an odd count leaves the last cell with one triangle. The default 7561 gives 3781
  // cells, 81 columns (about 16:9) and 47 rows, the last row only partly filled.
  const int cells = (triangles + 1) / 2;
  const int columns = std::max(1, static_cast<int>(std::sqrt(cells * 16.0 / 9.0)));
  const int rows = (cells + columns - 1) / columns;
  std::vector<float> v;
  for (int t = 0; t < triangles; ++t) {
    const int cell = t / 2;
    const float x0 = -1 + 2.0f * static_cast<float>(cell % columns) / static_cast<float>(columns);
    const float y0 = -1 + 2.0f * static_cast<float>(cell / columns) / static_cast<float>(rows);
    const float x1 = x0 + 2.0f / static_cast<float>(columns);
    const float y1 = y0 + 2.0f / static_cast<float>(rows);
    // Seven depths from 0 to 0.6, inside the clip range, so none is cut away.
    const float z = static_cast<float>(t % 7) / 10.0f;
    const float shade = 0.3f + 0.1f * static_cast<float>(t % 5);
    // Even triangles take the lower right half of the cell, odd ones the upper left. Each corner
    // is stored as six floats, position then colour, the layout main() describes to OpenGL.
    const float corners[2][3][2] = {{{x0, y0}, {x1, y0}, {x1, y1}}, {{x0, y0}, {x1, y1}, {x0, y1}}};
    for (const auto& c : corners[t % 2]) v.insert(v.end(), {c[0], c[1], z, shade, 0.5f, 0.4f});
  }
  return v;
}

// The second field of statm is the resident size in pages: 25600 pages of 4096 bytes are 100 MiB.
// Gives 0 where the file cannot be read.
double resident_mib() {
  std::ifstream statm("/proc/self/statm");
  long long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  if (!parse(argc, argv, s)) {
    std::fprintf(stderr,
                 "usage: bare-gl-bench [--size WxH] [--triangles N] [--calls N] [--samples N] "
                 "[--scale F] [--frames N]\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare-gl-bench: %s\n", SDL_GetError());
    return 1;
  }
  // The attributes must be set before the window is created, since SDL picks the window's pixel
  // format from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window =
      SDL_CreateWindow("bare-gl-bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, s.width,
                       s.height, SDL_WINDOW_OPENGL);
  // A failed window skips the context, so both failures end in the one error message below.
  SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
  if (context == nullptr) {
    std::fprintf(stderr, "bare-gl-bench: %s\n", SDL_GetError());
    return 1;
  }
  // Asks for swaps that do not wait for the display's refresh, which would otherwise cap the frame
  // rate; it needs the context made current just above.
  SDL_GL_SetSwapInterval(0);

  const std::vector<float> vertices = grid(s.triangles);
  GLuint vao = 0, vbo = 0, present_vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
               vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The vertex array records the buffer bound at this moment, so vbo has to be bound first;
  // afterwards each frame binds only vao.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  // Stays without attributes: the present shader reads none, but a core profile refuses to draw
  // with no vertex array bound.
  glGenVertexArrays(1, &present_vao);
  const GLuint flat = program(kFlatVertex, kFlatFragment);
  const GLuint present = program(kPresentVertex, kPresentFragment);

  // The buffers the triangles draw into, as the game's render target.
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(s.width) * s.scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(s.height) * s.scale)));
  // With no samples and an unscaled size the triangles go straight to the window, and neither the
  // buffers below nor the present pass are used.
  const bool direct = s.samples == 0 && w == s.width && h == s.height;
  GLuint fbo = 0, color = 0, depth = 0, ms_fbo = 0, ms_rb[2] = {0, 0};
  if (!direct) {
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter wants mipmaps; with only level 0 given, the texture would count
    // as incomplete and not show the image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // Multisampled storage is a separate framebuffer, resolved each frame into fbo, whose texture
    // the present shader can sample.
    if (s.samples > 0) {
      glGenRenderbuffers(2, ms_rb);
      glBindRenderbuffer(GL_RENDERBUFFER, ms_rb[0]);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, s.samples, GL_RGBA8, w, h);
      glBindRenderbuffer(GL_RENDERBUFFER, ms_rb[1]);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, s.samples, GL_DEPTH_COMPONENT24, w, h);
      glGenFramebuffers(1, &ms_fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, ms_fbo);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ms_rb[0]);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, ms_rb[1]);
    }
  }

  using Clock = std::chrono::steady_clock;
  // Rounded up so that the calls cover every triangle: 7561 in 45 calls is 169 each, with 125 left
  // for the last.
  const int per_call = (s.triangles + s.calls - 1) / s.calls;
  auto started = Clock::now();
  auto frame_start = started;
  // The longest frame and those longer than two refreshes of a 60 Hz
  // display, as the game's benchmark counts them: a driver's own slow
  // frames show here with nothing of a game around them.
  double worst = 0;
  int slow = 0;
  const int warm_up = 30;
  for (int frame = 0; frame < warm_up + s.frames; ++frame) {
    if (frame == warm_up) {
      // Waits for the warm-up's queued drawing, so that its cost does not fall into the measured
      // time.
      glFinish();
      started = Clock::now();
      frame_start = started;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : (s.samples > 0 ? ms_fbo : fbo));
    glViewport(0, 0, w, h);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.1f, 0.1f, 0.2f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(flat);
    glBindVertexArray(vao);
    for (int c = 0; c < s.calls; ++c) {
      const int first = c * per_call;
      const int count = std::min(per_call, s.triangles - first);
      // With rounding up, late calls may find nothing left: 10 triangles in 6 calls go two at a
      // time, and the sixth is skipped.
      if (count > 0) glDrawArrays(GL_TRIANGLES, 3 * first, 3 * count);
    }
    // The window's own depth buffer is not cleared on the buffered path, so a depth test left on
    // could reject the present triangle.
    glDisable(GL_DEPTH_TEST);
    if (!direct) {
      if (s.samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, ms_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        // A multisample resolve needs source and destination rectangles of equal size; the scaling
        // to the window happens in the present pass.
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      }
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, s.width, s.height);
      glUseProgram(present);
      // The sampler uniform is never set and so reads texture unit 0, the active unit here.
      glBindTexture(GL_TEXTURE_2D, color);
      glBindVertexArray(present_vao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    SDL_GL_SwapWindow(window);
    const auto shown = Clock::now();
    if (frame >= warm_up) {
      // Measured from one swap's return to the next, so event handling counts too.
      const double seconds = std::chrono::duration<double>(shown - frame_start).count();
      worst = std::max(worst, seconds);
      if (seconds > 2.0 / 60) ++slow;
    }
    frame_start = shown;
  }
  // Frames still queued must finish before the clock is read, or the average would leave out their
  // drawing.
  glFinish();
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf(
      "bare: %d frames in %.2f s = %.1f fps at %dx%d, %d triangles in %d draw calls into %dx%d "
      "with %d samples; %.1f MiB resident\n",
      s.frames, seconds, s.frames / seconds, s.width, s.height, s.triangles, s.calls, w, h,
      s.samples, resident_mib());
  std::printf("bare: worst frame %.1f ms, %d over 33 ms\n", 1000 * worst, slow);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
