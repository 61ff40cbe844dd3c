#pragma once
// Helpers shared by the store and start-up load tests: a log capture and a
// one-frame run of the start-up loader on a given store.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/log.hpp"
#include "platform/store.hpp"
#include "platform/world.hpp"
#include "state/game_setup.hpp"

namespace vx::testing {

// Collects log lines for the life of the object, then puts the old sink back.
class LogCapture {
 public:
  LogCapture()
      : previous_(log::set_sink([this](LogLevel level, std::string_view text) {
          lines_.emplace_back(level, std::string(text));
        })) {}
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  ~LogCapture() { log::set_sink(previous_); }

  // Whether a line at `level` contains every one of `parts`.
  bool has(LogLevel level, std::initializer_list<std::string_view> parts) const {
    for (const auto& [line_level, text] : lines_) {
      if (line_level != level) continue;
      bool all = true;
      for (std::string_view part : parts) all = all && text.find(part) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
  std::size_t count(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& line : lines_) n += line.first == level ? 1 : 0;
    return n;
  }
  void clear() { lines_.clear(); }

 private:
  std::vector<std::pair<LogLevel, std::string>> lines_;
  log::Sink previous_;
};

// One application start: the loader's hook runs in the first frame.
inline void run_game_setup(Store& store) {
  World world;
  world.set_store(&store);
  world.create("GameSetup").add<GameSetup>();
  world.step(1.0 / 60);
}

}  // namespace vx::testing
