#pragma once
// A strict reader of one JSON text, to check what the simulator prints: the
// grammar of RFC 8259 with nothing before or after the value, the bytes valid
// UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF), and no
// escape that stands for a lone surrogate.

#include <string>
#include <string_view>
#include <vector>

namespace vx::fuzz {

struct JsonCheck {
  bool valid = false;
  std::string error;                 // why not, with the byte offset
  std::vector<std::string> strings;  // every string (keys too), decoded, in order
};

JsonCheck check_json(std::string_view text);

// Whether `text` is valid UTF-8 by the rules above.
bool valid_utf8(std::string_view text);

}  // namespace vx::fuzz
