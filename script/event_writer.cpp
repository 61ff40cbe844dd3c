/*
 * Builds each output line as text, stamped with the world's current frame and time, and writes it
 * to one stream. After listen(), callbacks from the world and the log go through emit() just as
 * direct calls do. The callbacks hold this object's address, so the destructor removes them.
 */
#include "script/event_writer.hpp"

#include <string>

#include "platform/world.hpp"

namespace vx::sim {

EventWriter::EventWriter(World& world, std::ostream& out) : world_(world), out_(out) {}

EventWriter::~EventWriter() {
  if (!listening_) return;
  world_.on_event = nullptr;
  log::set_sink(std::move(previous_sink_));
}

void EventWriter::listen() {
  // A second call would save this object's own sink as the previous one, and the destructor would
  // then put back a callback into a dead object.
  if (listening_) return;
  listening_ = true;
  world_.on_event = [this](std::string_view kind, std::string_view value) {
    emit(kind, Json::object().add("value", Json::string(std::string(value))));
  };
  previous_sink_ = log::set_sink([this](LogLevel level, std::string_view text) {
    emit("log", Json::object()
                    .add("level", Json::string(log_level_name(level)))
                    .add("text", Json::string(std::string(text))));
  });
}

void EventWriter::emit(std::string_view event, const Json& fields) {
  std::string line = "{\"frame\":";
  line += std::to_string(world_.time().frame);
  line += ",\"time\":";
  line += format_seconds(world_.time().time);
  line += ",\"event\":";
  line += quote_json(event);
  for (const auto& [key, value] : fields.members()) {
    line += ',';
    line += quote_json(key);
    line += ':';
    value.write(line);
  }
  line += "}\n";
  // Flushed line by line: when the game crashes, the events up to the crash
  // are what a maintainer needs.
  out_ << line << std::flush;
}

}  // namespace vx::sim
