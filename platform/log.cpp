#include "platform/log.hpp"

#include <cstdio>

#include "platform/utf8_text.hpp"

namespace vx {

const char* log_level_name(LogLevel level) {
  switch (level) {
    case LogLevel::info:
      return "info";
    case LogLevel::warning:
      return "warning";
    case LogLevel::error:
      return "error";
  }
  return "info";
}

namespace log {
namespace {

// A line may repeat a path or a stored value: what could steer the terminal
// is written as escapes.
void stderr_sink(LogLevel level, std::string_view text) {
  const std::string line = printable_text(text);
  std::fprintf(stderr, "[%s] %.*s\n", log_level_name(level), static_cast<int>(line.size()),
               line.data());
}

Sink& current_sink() {
  static Sink sink = stderr_sink;
  return sink;
}

}  // namespace

Sink set_sink(Sink sink) {
  Sink old = std::move(current_sink());
  current_sink() = sink ? std::move(sink) : Sink(stderr_sink);
  return old;
}

void write(LogLevel level, std::string_view text) { current_sink()(level, text); }

}  // namespace log
}  // namespace vx
