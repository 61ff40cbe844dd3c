#pragma once
// What every fuzz target shares: a quiet log, and a check that stops the run
// with a message libFuzzer reports together with the input that broke it.

#include <string_view>

namespace vx::fuzz {

// Drops every log line: the game logs each odd value it meets, and printing
// them would slow the fuzzer down to a crawl.
void silence_log();

// Aborts with `what` when `condition` does not hold.
void require(bool condition, std::string_view what);

}  // namespace vx::fuzz
