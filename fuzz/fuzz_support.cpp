/*
 * Swaps the log's sink for an empty one and turns a failed check into an abort.
 */
#include "fuzz/fuzz_support.hpp"

#include <cstdio>
#include <cstdlib>

#include "platform/log.hpp"

namespace vx::fuzz {

void silence_log() {
  log::set_sink([](LogLevel, std::string_view) {});
}

void require(bool condition, std::string_view what) {
  if (condition) return;
  // The view need not end in a null, so its length bounds the print.
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace vx::fuzz
