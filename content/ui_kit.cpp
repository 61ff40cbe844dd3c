/*
 * Each builder creates a named child under the given parent, adds its widget component and places
 * it by anchor, size and offset. The caller gets a reference back to go on setting colours,
 * handlers or children.
 */
#include "content/ui_kit.hpp"

#include "platform/world.hpp"

namespace vx::ui {

Object& panel(Object& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 offset,
              Color color) {
  Object& o = parent.world().create(name, &parent);
  auto& img = o.add<Image>();
  img.place(anchor, size, offset);
  img.color = color;
  return o;
}

Text& text(Object& parent, const std::string& name, const std::string& content, Vec2 anchor,
           Vec2 size, Vec2 offset, float font_size) {
  Object& o = parent.world().create(name, &parent);
  auto& t = o.add<Text>();
  t.place(anchor, size, offset);
  t.text = content;
  t.font_size = font_size;
  return t;
}

Text& title(Object& parent, const std::string& name, const std::string& content) {
  return text(parent, name, content, {0.5f, 0.15f}, {900, 80}, {}, 56);
}

Button& button(Object& parent, const std::string& name, const std::string& label, Vec2 anchor,
               Vec2 size, Vec2 offset) {
  Object& o = parent.world().create(name, &parent);
  auto& b = o.add<Button>();
  b.place(anchor, size, offset);
  b.normal_color = {0.15f, 0.2f, 0.3f, 0.9f};
  // The caption is a child of the button, so it goes where the button goes. A button named "Back"
  // gets a child named "BackLabel", which matters to code that looks objects up by name.
  Object& caption = parent.world().create(name + "Label", &o);
  auto& t = caption.add<Text>();
  // Stretched over the button, so the label needs no size of its own.
  t.stretch();
  t.text = label;
  t.font_size = 24;
  return b;
}

Image& image(Object& parent, const std::string& name, const std::string& sprite, Vec2 anchor,
             Vec2 size, Vec2 offset) {
  Object& o = parent.world().create(name, &parent);
  auto& img = o.add<Image>();
  img.place(anchor, size, offset);
  img.sprite = sprite;
  return img;
}

}  // namespace vx::ui
