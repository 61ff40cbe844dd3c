/*
 * Loads a script and plays it against the world, with a ScriptRunner doing the steps and an
 * EventWriter putting out the events. load creates both before it hands out a player, so the other
 * methods use them unchecked. The caller wraps each frame in before_frame and after_frame and
 * closes with finish.
 */
#include "app/client/script_player.hpp"

#include "script/event_writer.hpp"
#include "script/script.hpp"
#include "script/script_file.hpp"
#include "script/script_runner.hpp"

namespace vx::client {

// The desktop steps 60 frames a second when it plays a script, as the
// simulator does by default.
constexpr int kScriptFps = 60;

std::unique_ptr<ScriptPlayer> ScriptPlayer::load(const std::string& path, World& world,
                                                 std::ostream& events, std::string& error,
                                                 int& exit_code) {
  // Set first so that both early returns carry it; only a complete load replaces it.
  exit_code = sim::kExitScriptError;
  std::string text;
  if (!sim::read_script_file(path, &text, &error)) return nullptr;
  sim::ScriptError script_error;
  std::optional<sim::Script> script = sim::parse_script(text, &script_error);
  if (!script) {
    error = path + ":" + std::to_string(script_error.line) + ": " + script_error.message;
    return nullptr;
  }
  std::unique_ptr<ScriptPlayer> player(new ScriptPlayer);
  player->events_ = std::make_unique<sim::EventWriter>(world, events);
  player->events_->listen();
  player->runner_ =
      std::make_unique<sim::ScriptRunner>(world, std::move(*script), *player->events_, kScriptFps);
  exit_code = sim::kExitPassed;
  return player;
}

// Defined here, where both held classes are complete, as unique_ptr needs that to delete them.
ScriptPlayer::~ScriptPlayer() = default;

void ScriptPlayer::before_frame() { runner_->before_frame(); }
void ScriptPlayer::after_frame() { runner_->after_frame(); }
bool ScriptPlayer::finished() const { return runner_->finished(); }
void ScriptPlayer::set_key_handler(std::function<void(Key key, bool down)> handler) {
  runner_->set_key_handler(std::move(handler));
}

int ScriptPlayer::finish(std::string& error) {
  runner_->report_end();
  error = runner_->error();
  return runner_->exit_code();
}

}  // namespace vx::client
