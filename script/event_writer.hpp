#pragma once
// Writes the simulator's output: one JSON object a line, each starting with
// the frame, the game time and the kind of event. While listening it also
// turns the world's screen and scene reports and the engine log into events.

#include <functional>
#include <ostream>
#include <string_view>

#include "platform/log.hpp"
#include "script/json.hpp"

namespace vx {
class World;
}

namespace vx::sim {

class EventWriter {
 public:
  EventWriter(World& world, std::ostream& out);
  EventWriter(const EventWriter&) = delete;
  EventWriter& operator=(const EventWriter&) = delete;
  // Gives back the log sink and the world's event hook it took.
  ~EventWriter();

  // From now on: "screen" and "scene" events with "value", and "log"
  // events with "level" and "text".
  void listen();

  // Writes {"frame":..,"time":..,"event":event, members of `fields`...}.
  void emit(std::string_view event, const Json& fields = Json::object());

 private:
  World& world_;
  std::ostream& out_;
  bool listening_ = false;
  log::Sink previous_sink_;
};

}  // namespace vx::sim
