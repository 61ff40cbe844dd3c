#pragma once
// A store written as text, so that seeds are readable and a mutated seed is
// still mostly a store: one value a line, "KEY TYPE VALUE", TYPE being i (a
// 64-bit decimal, kept modulo 2^32 as the int), f (anything strtof reads,
// "nan" and "inf" included) or s (the rest of the line, any bytes). Lines
// that fit none of these are skipped; a later line for a key wins.

#include <string_view>
#include <vector>

#include "platform/memory_store.hpp"

namespace vx::fuzz {

struct StoreLine {
  std::string_view key;
  char type = 's';
  std::string_view value;
};

std::vector<StoreLine> store_lines(std::string_view text);

// Writes the lines into `store`. With `finite_floats`, a float that is not
// finite is written as 0, which is what the SQLite store reads back for one.
void fill_store(const std::vector<StoreLine>& lines, MemoryStore& store, bool finite_floats);

}  // namespace vx::fuzz
