#pragma once
// Which addresses the about screen may hand to the operating system or the
// browser: web pages and e-mail only, so that no other scheme (a file, a
// script, an application's own) is ever opened from the game.

#include <string>

namespace vx::client {

// True for an http, https or mailto address (the scheme in any case) made
// of printable characters without blanks.
bool openable_address(const std::string& address);

}  // namespace vx::client
