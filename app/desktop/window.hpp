#pragma once
// The game's window and its OpenGL context (3.3 core, or OpenGL ES 3.0 where
// only that exists): resizable, high-DPI aware, fullscreen on request,
// vertical sync on. Opening fails with a message that says what is missing
// and how to get it: no display, no usable OpenGL, or a window larger than
// that OpenGL can draw.

#include <SDL.h>

#include <string>

namespace vx::desktop {

struct WindowConfig {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
};

// Why a drawable of width x height pixels cannot be drawn by an OpenGL that
// makes buffers of at most `largest` pixels a side; empty when it can.
std::string drawable_size_error(int width, int height, int largest);

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  bool open(const WindowConfig& config, std::string& error);
  void toggle_fullscreen();
  bool fullscreen() const;
  // The size in pixels of the drawable surface (larger than the window's
  // size on high-DPI screens).
  void drawable_size(int& width, int& height) const;
  // Window coordinates (mouse, touch) to drawable pixels.
  float pixel_ratio() const;
  void swap() { SDL_GL_SwapWindow(window_); }
  bool es() const { return es_; }
  std::string renderer_name() const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool es_ = false;
  bool sdl_started_ = false;
};

}  // namespace vx::desktop
