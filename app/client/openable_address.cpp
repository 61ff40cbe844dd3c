/*
 * Accepts an address only if it holds no blank or control character and begins with one of three
 * schemes; everything else is refused.
 */
#include "app/client/openable_address.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace vx::client {
namespace {

bool starts_with_scheme(const std::string& address, const char* scheme) {
  const std::size_t n = std::strlen(scheme);
  // Equal length fails too, so a bare "mailto:" is not accepted.
  if (address.size() <= n) return false;
  // Only the address is lowered, so scheme must be given in lower case.
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
  return true;
}

}  // namespace

bool openable_address(const std::string& address) {
  const bool plain = std::none_of(address.begin(), address.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
  return plain &&
         (starts_with_scheme(address, "http://") || starts_with_scheme(address, "https://") ||
          starts_with_scheme(address, "mailto:"));
}

}  // namespace vx::client
