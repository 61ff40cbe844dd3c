#pragma once
// Plays a script against a running application, one frame at a time, so that
// the headless simulator and the desktop program drive the game the same way.
// The owner steps the world; around every frame it calls:
//
//   runner.before_frame();            // the commands due before the frame
//   if (runner.finished()) stop;
//   world.step(1.0 / fps);
//   runner.after_frame();             // counts the frame for the waiting command
//   if (runner.finished()) stop;
//   ...
//   runner.report_end();              // the final "end" event
//
// Commands that take no time (press, set, print, ...) run before the frame;
// wait, frames, until and key hold the script for frames. The first failed
// expect or until, or a command that cannot be carried out, stops the script.
// The battle status is watched after every part of a frame, so a status set
// in one part and consumed in a later one ("PlayerDead") is reported too.

#include <cstdint>
#include <functional>
#include <string>

#include "script/script.hpp"

namespace vx {
class World;
}

namespace vx::sim {

class EventWriter;

inline constexpr int kExitPassed = 0;
inline constexpr int kExitFailed = 1;       // an expect or until failed
inline constexpr int kExitScriptError = 2;  // the script is wrong

class ScriptRunner {
 public:
  ScriptRunner(World& world, Script script, EventWriter& events, int fps);
  // It points into its own script while a command waits.
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;
  // Gives back the world's frame-part hook it took.
  ~ScriptRunner();

  void before_frame();
  void after_frame();
  bool finished() const { return finished_; }
  int exit_code() const { return exit_code_; }
  // For standard error: "line N: why", when a command could not be carried
  // out; empty otherwise.
  const std::string& error() const { return error_; }
  // Writes the "end" event: frames, status, kills and the exit code (the
  // game time is the event's own).
  void report_end();
  // Where the script's keys go. Unset, straight into the world's input; the
  // desktop sends them through its own key handling, so that its front-end
  // keys (fullscreen, screenshot) answer a script as they answer a player.
  using KeyHandler = std::function<void(Key key, bool down)>;
  void set_key_handler(KeyHandler handler) { key_handler_ = std::move(handler); }

 private:
  void run(const Command& command);
  void press(const Command& command);
  void open_screen(const Command& command);
  void move_stick(const Command& command);
  void set_key(Key key, bool down);
  void fail(const Command& command, const Json& value);
  void stop_with_error(const Command& command, const std::string& why);
  void report_status();
  std::int64_t frames_for(double seconds) const;

  World& world_;
  Script script_;
  EventWriter& events_;
  int fps_;

  std::size_t next_ = 0;
  std::int64_t frames_left_ = 0;
  const Command* until_ = nullptr;
  const Command* key_up_ = nullptr;
  std::string last_status_;
  bool finished_ = false;
  int exit_code_ = kExitPassed;
  std::string error_;
  KeyHandler key_handler_;
};

}  // namespace vx::sim
