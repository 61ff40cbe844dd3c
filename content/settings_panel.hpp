#pragma once
// The settings panel as the main menu and the battle popup offer it: a
// "Settings" control opens a copy of the panel's template (a shade over the
// whole screen that takes every tap, a box of rows, and "Back") over the
// screen's canvas.

namespace vx {

class Object;
struct Prefab;

Prefab settings_panel();

// The main menu's control, on `canvas`.
void build_menu_settings_control(Object& canvas);
// Gives the battle popup its control, made when the popup is first shown;
// the popup is hidden while the panel is open.
void add_popup_settings_control(Object& canvas, Object& popup);

}  // namespace vx
