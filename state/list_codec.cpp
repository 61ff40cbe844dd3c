#include "state/list_codec.hpp"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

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
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
    warn_piece(piece, key);
    return 0;
  }
  return value;
}

float parse_float_piece(std::string_view piece, std::string_view key) {
  std::string t(trim(piece));
  // strtod follows the C locale, whose decimal point is "." unless the
  // application changed it; we never do.
  char* end = nullptr;
  errno = 0;
  double value = t.empty() ? 0 : std::strtod(t.c_str(), &end);
  if (t.empty() || end != t.c_str() + t.size() || !std::isfinite(value)) {
    warn_piece(piece, key);
    return 0;
  }
  if (value > std::numeric_limits<float>::max() || value < -std::numeric_limits<float>::max()) {
    warn_piece(piece, key);
    return 0;
  }
  return static_cast<float>(value);
}

std::string format_float(float value) {
  if (!std::isfinite(value)) return "0";
  // Shortest text of up to 7 significant digits that reads back to the same
  // float; %g would switch to an exponent for small values.
  for (int digits = 1; digits <= 9; ++digits) {
    char buf[64];
    double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude >= 1e15 || (magnitude != 0 && magnitude < 1e-5)) {
      std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    } else {
      // Decimals needed for `digits` significant digits.
      int exponent = magnitude == 0 ? 0 : static_cast<int>(std::floor(std::log10(magnitude)));
      int decimals = digits - 1 - exponent;
      if (decimals < 0) decimals = 0;
      std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
      // Drop trailing zeros and a bare point.
      std::string s(buf);
      if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
      }
      if (s == "-0") s = "0";
      if (static_cast<float>(std::strtod(s.c_str(), nullptr)) == value || digits >= 9) return s;
      continue;
    }
    if (static_cast<float>(std::strtod(buf, nullptr)) == value || digits >= 9) return buf;
  }
  return "0";
}

}  // namespace vx
