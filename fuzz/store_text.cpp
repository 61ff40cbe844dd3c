/*
 * Parses the text into lines first and writes them to the store in a second step. The parsed lines
 * hold views into the text, so it must outlive them.
 */
#include "fuzz/store_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vx::fuzz {

std::vector<StoreLine> store_lines(std::string_view text) {
  std::vector<StoreLine> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    std::size_t space = line.find(' ');
    // Needs a key, one type letter and the space after it; the value may be empty.
    if (space == 0 || space == std::string_view::npos || line.size() < space + 3) continue;
    if (line[space + 2] != ' ') continue;
    StoreLine parsed{line.substr(0, space), line[space + 1], line.substr(space + 3)};
    if (parsed.type == 'i' || parsed.type == 'f' || parsed.type == 's') lines.push_back(parsed);
  }
  return lines;
}

void fill_store(const std::vector<StoreLine>& lines, MemoryStore& store, bool finite_floats) {
  for (const StoreLine& line : lines) {
    const std::string key(line.key);
    if (line.type == 'i') {
      std::int64_t value = 0;
      // A value that is out of range or does not start with a number leaves the 0; 4294967297
      // becomes 1 in the cast below.
      std::from_chars(line.value.data(), line.value.data() + line.value.size(), value);
      store.set_int(key, static_cast<int>(static_cast<std::uint32_t>(value)));
    } else if (line.type == 'f') {
      // strtof needs a terminated string, which a view into the text is not.
      float value = std::strtof(std::string(line.value).c_str(), nullptr);
      if (finite_floats && !std::isfinite(value)) value = 0;
      store.set_float(key, value);
    } else {
      store.set_string(key, std::string(line.value));
    }
  }
}

}  // namespace vx::fuzz
