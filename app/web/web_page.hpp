#pragma once
// What the game says on the page itself, outside the canvas: a line the
// player should read (progress not kept, a save set aside), the end of the
// loading message, and a plain page instead of a blank canvas when the game
// cannot run at all.

#include <string>

namespace vx::web {

void show_notice(const std::string& text);
void hide_loading();
void show_failure(const std::string& text);
// Opens an address in a new tab, for the about screen's links; only web and
// mail addresses, the rest are refused with a log line.
void open_address(const std::string& address);

}  // namespace vx::web
