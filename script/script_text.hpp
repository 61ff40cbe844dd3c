#pragma once
// Strict reading of the numbers and strings a script writes: the whole text
// must be the value, with nothing before or after it.

#include <string>
#include <string_view>

namespace vx::sim {

// A decimal integer that fits an int ("-12", "+3").
bool parse_int(std::string_view text, int* value);
// A finite decimal number ("1.5", "-2", "1e3"); no "inf", "nan" or hex.
bool parse_real(std::string_view text, double* value);
// A string in double quotes; inside, \" stands for a quote and \\ for a
// backslash.
bool parse_quoted(std::string_view text, std::string* value);
// Index of the quote that closes the string opened at text[open], or npos.
std::size_t closing_quote(std::string_view text, std::size_t open);
// Text without leading and trailing blanks.
std::string_view trim(std::string_view text);

}  // namespace vx::sim
