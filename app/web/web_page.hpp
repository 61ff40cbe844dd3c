#pragma once
// What the game says on the page itself, outside the canvas: a line the
// player should read (progress not kept, a save set aside), the end of the
// loading message, and a plain page instead of a blank canvas when the game
// cannot run at all.

#include <optional>
#include <string>

namespace vx::web {

void show_notice(const std::string& text);
// The value of a parameter of the page's address (`?autopilot`,
// `?quality=0`): empty for one given without a value, nothing when absent.
std::optional<std::string> page_option(const std::string& name);
void hide_loading();
void show_failure(const std::string& text);
// Opens an address in a new tab, for the about screen's links; only web and
// mail addresses, the rest are refused with a log line.
void open_address(const std::string& address);

}  // namespace vx::web
