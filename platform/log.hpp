#pragma once
// The engine log: levelled lines handed to one sink. The default sink writes
// to standard error; the simulator turns lines into JSON events.

#include <functional>
#include <string>
#include <string_view>

namespace vx {

enum class LogLevel { info, warning, error };

const char* log_level_name(LogLevel level);

namespace log {

using Sink = std::function<void(LogLevel, std::string_view)>;

// Replaces the sink; returns the previous one so a test can put it back.
Sink set_sink(Sink sink);
void write(LogLevel level, std::string_view text);

inline void info(std::string_view text) { write(LogLevel::info, text); }
inline void warning(std::string_view text) { write(LogLevel::warning, text); }
inline void error(std::string_view text) { write(LogLevel::error, text); }

}  // namespace log
}  // namespace vx
