#pragma once
// Text that came from outside (a script, a store file, a command line) may
// hold any bytes. These helpers find the well-formed UTF-8 in it and make
// it safe to write where a reader expects text: a terminal or a JSON line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// The length (1 to 4) of the well-formed UTF-8 sequence that starts at
// text[at], with its code point in `code`; 0 when the byte there starts none
// (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF
// or cut short).
std::size_t utf8_sequence_at(std::string_view text, std::size_t at, std::uint32_t* code);

// True for the code points a terminal may act on instead of showing: the C0
// controls, DEL and the C1 controls (U+0080 to U+009F).
bool is_control_code(std::uint32_t code);

// The text for a terminal: well-formed printable UTF-8 as it is, and every
// control byte or byte outside well-formed UTF-8 written as "\xNN".
std::string printable_text(std::string_view text);

}  // namespace vx
