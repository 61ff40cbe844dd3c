#include "state/list_codec.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

#include "platform/log.hpp"

namespace vx {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

void warn_piece(std::string_view piece, std::string_view key) {
  log::warning("store: piece \"" + std::string(piece) + "\" of " + std::string(key) +
               " is not a number; reading 0");
}

// Streams in the classic locale, so that "." stays the decimal point and no
// digit grouping appears whatever locale the process runs in: the stored text
// must read back the same on every machine.
bool parse_double(std::string_view text, double* value) {
  // Plain decimal notation only: the standard libraries differ on hex and on
  // words such as "inf".
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string_view::npos)
    return false;
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  in >> *value;
  return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

std::string to_text(double value, int precision, bool fixed) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  if (fixed) out << std::fixed;
  out << std::setprecision(precision) << value;
  std::string s = out.str();
  if (fixed && s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

// The power of ten at or below a magnitude in [1e-5, 1e15), found by
// multiplying and dividing so that every C library agrees on it (log10 does
// not, right at the powers themselves).
int decimal_exponent(double magnitude) {
  int exponent = 0;
  double power = 1;
  while (magnitude >= power * 10) {
    power *= 10;
    ++exponent;
  }
  while (magnitude < power) {
    power /= 10;
    --exponent;
  }
  return exponent;
}

// Reads a double and narrows it to the nearest float. Doubles from the
// largest float up to half a float step above it still round to the largest
// float; beyond that no float holds the value.
bool parse_float(std::string_view text, float* value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  constexpr double kLimit = kMax + 0x1p103;
  double parsed = 0;
  if (!parse_double(text, &parsed) || !(std::fabs(parsed) < kLimit)) return false;
  *value = static_cast<float>(std::clamp(parsed, -kMax, kMax));
  return true;
}

bool reads_back(const std::string& text, float value) {
  float parsed = 0;
  return parse_float(text, &parsed) && parsed == value;
}

}  // namespace

std::vector<std::string> split_list(std::string_view text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      break;
    }
    pieces.emplace_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return pieces;
}

int parse_int_piece(std::string_view piece, std::string_view key) {
  std::string_view t = trim(piece);
  // A leading "+" is a number's sign, but only before a digit.
  if (t.size() > 1 && t.front() == '+' && t[1] >= '0' && t[1] <= '9') t.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
    warn_piece(piece, key);
    return 0;
  }
  return value;
}

float parse_float_piece(std::string_view piece, std::string_view key) {
  float value = 0;
  if (!parse_float(trim(piece), &value)) {
    warn_piece(piece, key);
    return 0;
  }
  return value;
}

std::string format_float(float value) {
  if (!std::isfinite(value)) {
    log::warning("store: a float that is not finite is written as 0");
    return "0";
  }
  if (value == 0) return "0";
  // The shortest text that reads back to the same float: up to 7 significant
  // digits for the values the game stores, 9 at most for any float. Plain
  // decimals unless the value is tiny or huge, where an exponent is shorter.
  const double v = value;
  const double magnitude = std::fabs(v);
  const bool plain = magnitude >= 1e-5 && magnitude < 1e15;
  const int exponent = plain ? decimal_exponent(magnitude) : 0;
  std::string text;
  for (int digits = 1; digits <= 9; ++digits) {
    text = plain ? to_text(v, std::max(0, digits - 1 - exponent), true) : to_text(v, digits, false);
    if (reads_back(text, value)) break;
  }
  return text;
}

}  // namespace vx
