/*
 * Declares the builders, which share the order parent, name, content, then placement.
 */
#pragma once
// Small builders for the widgets the screens are made of.

#include <string>

#include "platform/math.hpp"
#include "platform/ui.hpp"

namespace vx {

// Only references to it appear below, so this declaration spares the screens the world's header.
class Object;

namespace ui {

// Returns the object and not its Image, so the panel can serve as parent for further widgets.
Object& panel(Object& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 offset,
              Color color);
Text& text(Object& parent, const std::string& name, const std::string& content, Vec2 anchor,
           Vec2 size, Vec2 offset = {}, float font_size = 24);
Text& title(Object& parent, const std::string& name, const std::string& content);
Button& button(Object& parent, const std::string& name, const std::string& label, Vec2 anchor,
               Vec2 size, Vec2 offset = {});
Image& image(Object& parent, const std::string& name, const std::string& sprite, Vec2 anchor,
             Vec2 size, Vec2 offset = {});

}  // namespace ui
}  // namespace vx
