#pragma once
// Plays a script of the simulator's language in the window, frame by frame,
// as the simulator plays it headless: same commands, same events (one JSON
// object a line on standard output), same exit code.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/input.hpp"

namespace vx {
class World;
}
namespace vx::sim {
class EventWriter;
class ScriptRunner;
}  // namespace vx::sim

namespace vx::client {

class ScriptPlayer {
 public:
  // Null, with `error` ("FILE:LINE: why") and the exit code of a wrong
  // script in `exit_code`, when the file cannot be read or parsed.
  static std::unique_ptr<ScriptPlayer> load(const std::string& path, World& world,
                                            std::ostream& events, std::string& error,
                                            int& exit_code);
  ~ScriptPlayer();

  void before_frame();
  void after_frame();
  bool finished() const;
  // The script's keys go to `handler` instead of straight into the game.
  void set_key_handler(std::function<void(Key key, bool down)> handler);
  // Writes the closing event; the exit code of the script, and what went
  // wrong (empty when nothing did).
  int finish(std::string& error);

 private:
  ScriptPlayer() = default;
  std::unique_ptr<sim::EventWriter> events_;
  std::unique_ptr<sim::ScriptRunner> runner_;
};

}  // namespace vx::client
