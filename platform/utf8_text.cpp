/*
 * Decodes UTF-8 strictly, one sequence at a time, and uses that decoder to copy readable text
 * through while spelling out control codes and malformed bytes as hex escapes.
 */
#include "platform/utf8_text.hpp"

#include <cstdio>

namespace vx {

std::size_t utf8_sequence_at(std::string_view text, std::size_t at, std::uint32_t* code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(at);
  if (lead < 0x80) {
    *code = lead;
    return 1;
  }
  std::size_t length = 0;
  std::uint32_t value = 0;
  std::uint32_t smallest = 0;  // below it the form is overlong
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    smallest = 0x10000;
  } else {
    return 0;
  }
  // Subtracting avoids the overflow that at + length could have; at must be below text.size(),
  // since the lead byte is already read.
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned next = byte(at + i);
    if ((next & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (next & 0x3F);
  }
  // The lead byte ranges alone still let through E0 80 80 (overlong), ED A0 80 (surrogate) and F4
  // 90 80 80 (too large).
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code = value;
  return length;
}

bool is_control_code(std::uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

std::string printable_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t code = 0;
    const std::size_t length = utf8_sequence_at(text, i, &code);
    if (length > 0 && !is_control_code(code)) {
      out.append(text, i, length);
      i += length;
      continue;
    }
    // A control's bytes, or the one byte that starts no sequence.
    const std::size_t escaped = length > 0 ? length : 1;
    // U+0085 is stored as C2 85, so it comes out as \xc2\x85.
    for (std::size_t k = 0; k < escaped; ++k) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(text[i + k]));
      out += hex;
    }
    i += escaped;
  }
  return out;
}

}  // namespace vx
