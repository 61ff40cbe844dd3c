/*
 * Opens an SDL window with an OpenGL context and reports its size and driver. open() comes first:
 * it starts SDL's video subsystem, tries a core profile and then OpenGL ES, and checks the version
 * and drawable size against what the driver can do. When it fails, what it has made so far stays
 * in the members for the destructor to release. The remaining methods work on that window or its
 * current context, so they need an open() that succeeded.
 */
#include "app/desktop/window.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/client/gl.hpp"
#include "platform/log.hpp"

namespace vx::desktop {
namespace {

const char* const kDisplayHint =
    "Start the game inside a desktop session (DISPLAY or WAYLAND_DISPLAY set), or set "
    "SDL_VIDEODRIVER=offscreen to render without a display.";
const char* const kGlHint =
    "An OpenGL 3.3 core (or OpenGL ES 3.0) driver is needed; on Debian install it with: "
    "apt-get install libgl1-mesa-dri libegl-mesa0";

// SDL reads its driver choice from this variable, so an equal name means the driver was asked for;
// an unset variable counts as not asked.
bool requested(const char* driver) {
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  return wanted != nullptr && driver != nullptr && std::strcmp(wanted, driver) == 0;
}

void context_attributes(bool es) {
  // Drops what the previous attempt set, so the ES try starts from SDL's defaults.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// The largest side of the textures, buffers and viewport every frame is
// drawn into.
int largest_drawable_side() {
  GLint texture = 0, renderbuffer = 0;
  GLint viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  // The viewport limit is a width and a height, and the smallest of the four values holds for
  // either side: 16384, 16384 and 8192x16384 give 8192.
  return std::min({texture, renderbuffer, viewport[0], viewport[1]});
}

}  // namespace

std::string drawable_size_error(int width, int height, int largest) {
  // A side equal to the limit passes; one side over it is enough to fail, as 5000x1000 does
  // against 4096.
  if (width <= largest && height <= largest) return {};
  return "a window of " + std::to_string(width) + "x" + std::to_string(height) +
         " pixels is larger than this OpenGL can draw (" + std::to_string(largest) +
         " a side at most); choose a smaller --size";
}

Window::~Window() {
  // The context goes before its window and the video subsystem last; the checks let a partly
  // opened window be destroyed too.
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (sdl_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::open(const WindowConfig& config, std::string& error) {
  // The hint is worded as a ban, so "0" permits high-DPI drawables.
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display found (") + SDL_GetError() + "). " + kDisplayHint;
    return false;
  }
  sdl_started_ = true;
  // SDL falls back to drawing off screen when there is no display; a player
  // starting the game would see nothing, so only tests may ask for it.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !requested(driver)) {
    error = std::string("no display found. ") + kDisplayHint;
    return false;
  }

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::string first_error;
  // The attributes shape the window's pixel format, so each try sets them first and makes a new
  // window.
  for (bool es : {false, true}) {
    context_attributes(es);
    window_ = SDL_CreateWindow("Vantorix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.width, config.height, flags);
    if (window_ != nullptr) context_ = SDL_GL_CreateContext(window_);
    if (context_ != nullptr) {
      es_ = es;
      break;
    }
    // Read before the window is destroyed, and kept from the first try, so the core profile's
    // error is the one reported.
    if (first_error.empty()) first_error = SDL_GetError();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (context_ == nullptr) {
    error = "no usable OpenGL: " + first_error + ". " + kGlHint;
    return false;
  }
  // The version comes as major times ten plus minor: 3.1 gives 31, enough for ES (30) but not for
  // core (33).
  const int version = epoxy_gl_version();
  if (version < (es_ ? 30 : 33)) {
    error = "no usable OpenGL: the driver offers version " + std::to_string(version / 10) + "." +
            std::to_string(version % 10) + ". " + kGlHint;
    return false;
  }
  // Measured rather than taken from config, since fullscreen or a high-DPI screen changes it:
  // 1280x720 may become 2560x1440.
  int width = 0, height = 0;
  drawable_size(width, height);
  error = drawable_size_error(width, height, largest_drawable_side());
  if (!error.empty()) return false;
  SDL_SetWindowMinimumSize(window_, 320, 180);
  if (SDL_GL_SetSwapInterval(config.vsync ? 1 : 0) != 0 && config.vsync)
    log::info(std::string("vertical sync unavailable: ") + SDL_GetError());
  log::info("window: " + std::string(SDL_GetCurrentVideoDriver()) + ", " + renderer_name());
  return true;
}

std::string Window::renderer_name() const {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::string v = version ? version : "?";
  // ES drivers name themselves in the version; desktop ones do not.
  if (v.rfind("OpenGL", 0) != 0) v = "OpenGL " + v;
  return v + " on " + (renderer ? renderer : "?");
}

void Window::toggle_fullscreen() {
  SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::fullscreen() const {
  // The desktop flag includes SDL's plain fullscreen bit, so either mode counts.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::drawable_size(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

float Window::pixel_ratio() const {
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // A drawable 2560 wide in a window 1280 wide gives 2; a zero width gives 1 instead of dividing
  // by zero.
  return w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
}

}  // namespace vx::desktop
