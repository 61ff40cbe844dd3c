/*
 * Drives a two-button choice of the shooting side. Start gathers the captions, builds two palettes
 * and paints the buttons from the current setting; each press then goes through choose, which
 * updates the setting and repaints. Start has to run first, because choose relies on its palettes
 * and captions.
 */
#include "frontend/hand_grp.hpp"

#include "platform/audio.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

// Passes on a null for a missing button or caption, which the painting code checks before use.
Ref<Text> caption_of(const Ref<Button>& button) {
  Button* b = button.get();
  return Ref<Text>(b != nullptr ? b->object().get_in_children<Text>(true) : nullptr);
}

}  // namespace

// Divides each channel by 255 without clamping, so 100 becomes about 0.39 and 255 becomes 1.
Color rgba8(int r, int g, int b, int a) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

const Operations& HandGrp::operations() const {
  static const Operations ops = Operations::of<HandGrp>(
      "HandGrp",
      {{"pressbutton1", &HandGrp::pressbutton1}, {"pressbutton2", &HandGrp::pressbutton2}});
  return ops;
}

void HandGrp::start() {
  text1 = caption_of(button1);
  text2 = caption_of(button2);
  // The whole colour block is copied first so that fields not overwritten below keep the button's
  // own values.
  if (Button* b2 = button2.get()) PrimaryColors = b2->colors();
  if (Button* b1 = button1.get()) SecondaryColors = b1->colors();
  PrimaryColors.normal = rgba8(100, 0, 24);
  PrimaryColors.highlighted = rgba8(147, 77, 93);
  PrimaryColors.pressed = rgba8(40, 16, 22);
  SecondaryColors.normal = rgba8(230, 230, 230);
  SecondaryColors.highlighted = rgba8(255, 255, 255);
  SecondaryColors.pressed = rgba8(102, 102, 102);
  // Any value other than "L" counts as the right side.
  bool left = TheVariables::shotside == "L";
  Button* chosen = left ? button1.get() : button2.get();
  Button* other = left ? button2.get() : button1.get();
  Text* chosen_text = left ? text1.get() : text2.get();
  Text* other_text = left ? text2.get() : text1.get();
  if (chosen != nullptr) chosen->set_colors(PrimaryColors);
  if (other != nullptr) other->set_colors(SecondaryColors);
  if (chosen_text != nullptr) chosen_text->color = rgba8(255, 255, 255);
  if (other_text != nullptr) other_text->color = rgba8(0, 0, 0);
}

void HandGrp::choose(bool left) {
  if (Object* o = world().find("MainBtn"))
    if (auto* click = o->get<AudioSource>()) click->play();
  // Only the shared variable changes here; SelectorManager::savepregame is what writes it to the
  // store.
  TheVariables::shotside = left ? "L" : "R";
  Button* chosen = left ? button1.get() : button2.get();
  Button* other = left ? button2.get() : button1.get();
  Text* chosen_text = left ? text1.get() : text2.get();
  Text* other_text = left ? text2.get() : text1.get();
  if (chosen != nullptr) chosen->set_colors(PrimaryColors);
  if (chosen_text != nullptr) chosen_text->color = rgba8(255, 255, 255);
  if (other != nullptr) other->set_colors(SecondaryColors);
  if (other_text != nullptr) other_text->color = rgba8(0, 0, 0);
  // Drops the pressed look at once.
  if (chosen != nullptr) {
    chosen->interactable = false;
    chosen->interactable = true;
  }
}

void HandGrp::pressbutton1() { choose(true); }
void HandGrp::pressbutton2() { choose(false); }

}  // namespace vx
