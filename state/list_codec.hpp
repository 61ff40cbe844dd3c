#pragma once
// The text encodings of lists in the persistent store: values joined by ","
// with no spaces. A float is written as the shortest text that reads back to
// the same float (7 significant digits or fewer for the values the game
// keeps), with "." as the decimal point whatever the locale, and without an
// exponent for ordinary values.

#include <string>
#include <string_view>
#include <vector>

namespace vx {

// Splits at every ",", keeping empty pieces ("" gives one empty piece).
std::vector<std::string> split_list(std::string_view text);

// A piece as a 32-bit int, or a double narrowed to float. A piece that is not
// a number reads as 0, with a warning naming the key.
int parse_int_piece(std::string_view piece, std::string_view key);
float parse_float_piece(std::string_view piece, std::string_view key);

// Text of a float as described above; a value that is not finite is written
// as 0, with a warning.
std::string format_float(float value);

template <class Range>
std::string join_ints(const Range& values) {
  std::string out;
  bool first = true;
  for (int v : values) {
    if (!first) out += ',';
    out += std::to_string(v);
    first = false;
  }
  return out;
}

template <class Range>
std::string join_floats(const Range& values) {
  std::string out;
  bool first = true;
  for (float v : values) {
    if (!first) out += ',';
    out += format_float(v);
    first = false;
  }
  return out;
}

}  // namespace vx
