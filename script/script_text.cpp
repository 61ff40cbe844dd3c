/*
 * Reads the small pieces of script syntax: numbers, quoted strings and blanks. The parse functions
 * return false and leave *value untouched unless the whole text fits; closing_quote finds where a
 * string ends, and parse_quoted builds on it.
 */
#include "script/script_text.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vx::sim {

bool parse_int(std::string_view text, int* value) {
  // from_chars takes a minus but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int parsed = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc{} || end != text.data() + text.size()) return false;
  *value = parsed;
  return true;
}

bool parse_real(std::string_view text, double* value) {
  if (text.empty()) return false;
  // Only the characters of a plain decimal number: strtod alone would also
  // take "inf", "nan" and hex floats.
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  const std::string copy(text);
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it.
  errno = 0;
  double parsed = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

std::size_t closing_quote(std::string_view text, std::size_t open) {
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    // Skips the character after a backslash, so in `"a\"b"` the answer is 5, not 3.
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i;
    }
  }
  return std::string_view::npos;
}

bool parse_quoted(std::string_view text, std::string* value) {
  if (text.size() < 2 || text.front() != '"' || closing_quote(text, 0) != text.size() - 1)
    return false;
  std::string out;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    // The closing quote is last, so a backslash here has a character after it, which is kept as it
    // stands.
    if (text[i] == '\\') ++i;
    out += text[i];
  }
  *value = std::move(out);
  return true;
}

std::string_view trim(std::string_view text) {
  // \r is there for lines that end in \r\n.
  const char* blanks = " \t\r";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

}  // namespace vx::sim
