/*
 * Puts one PowerUps behaviour on the battle canvas, sets its values and sound names, then builds
 * six buttons from a table. A table row ties a button to its texts, the operation a press calls,
 * its starting charges and the PowerUps field that keeps a reference to it. The behaviour comes
 * first because the loop writes those references into it.
 */
#include "content/powerup_hud.hpp"

#include <string>

#include "platform/world.hpp"
#include "powerups/power_ups.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

constexpr Color kHudButton{0.12f, 0.16f, 0.24f, 0.85f};

struct PowerUpButton {
  const char* button;
  const char* counter;
  const char* label;
  const char* operation;
  Color color;
  // Copied when the HUD is built, so a later change of the charges has to be written to the
  // counter text as well.
  int charges;
  // Pointer to the PowerUps member that receives the finished button, which lets one loop fill six
  // differently named fields.
  ObjectRef PowerUps::*field;
};

// A button whose first text is its counter, so that the power-ups write
// the charges there and leave the caption alone.
Object& build_button(Object& canvas, const PowerUpButton& s, float x) {
  World& w = canvas.world();
  Object& o = w.create(s.button, &canvas);
  auto& b = o.add<Button>();
  b.place({0.5f, 1}, {88, 72}, {x, -50});
  b.normal_color = kHudButton;
  // The button's image covers the button itself and drains while its
  // power-up runs.
  auto& look = o.add<Image>();
  // These four lines copy the rectangle that place() has just set, so they must stay below it.
  look.anchor_min = b.anchor_min;
  look.anchor_max = b.anchor_max;
  look.offset_min = b.offset_min;
  look.offset_max = b.offset_max;
  look.sprite = "BtnBorder";
  look.color = s.color;
  look.fill = Image::Fill::vertical;

  auto& count = w.create(s.counter, &o).add<Text>();
  count.place({0.5f, 0.72f}, {84, 30});
  count.font_size = 24;
  count.bold = true;
  count.text = std::to_string(s.charges);

  // Keep this below the counter: built first, the caption would be the first text and would be
  // overwritten by the charges.
  auto& caption = w.create(std::string(s.button) + "Label", &o).add<Text>();
  caption.place({0.5f, 0.3f}, {84, 24});
  caption.font_size = 16;
  caption.text = s.label;

  b.bind(canvas, "PowerUps", s.operation);
  return o;
}

}  // namespace

void build_power_up_hud(Object& canvas) {
  using V = TheVariables;
  auto& power = canvas.add<PowerUps>();
  power.Healthval = 30;
  power.SpeedTime = 8;
  power.ShieldTime = 8;
  power.GhostTime = 10;
  power.BtnFill = "BtnFill";
  power.BtnBorder = "BtnBorder";
  power.powerupsound = "powerup";
  power.switchweapon = "switch_weapon";
  power.goingghost = "going_ghost";

  const PowerUpButton buttons[6] = {
      {"HealthBtn",
       "HealthTxt",
       "Health",
       "PowerUpHealth",
       {0.2f, 0.75f, 0.3f, 1},
       V::health,
       &PowerUps::HealthBtn},
      {"ShieldBtn",
       "ShieldTxt",
       "Shield",
       "PowerUpShield",
       {0.3f, 0.6f, 1, 1},
       V::shield,
       &PowerUps::ShieldBtn},
      {"SpeedBtn",
       "SpeedTxt",
       "Speed",
       "PowerUpSpeed",
       {1, 0.85f, 0.2f, 1},
       V::speed,
       &PowerUps::SpeedBtn},
      {"LaserBtn",
       "LaserTxt",
       "Laser",
       "PowerUpLaser",
       {0, 0.58f, 1, 1},
       V::laser,
       &PowerUps::LaserBtn},
      {"RocketBtn",
       "RocketTxt",
       "Rocket",
       "PowerUpRocket",
       {1, 0.58f, 0, 1},
       V::rocket,
       &PowerUps::RocketBtn},
      {"GhostBtn",
       "GhostTxt",
       "Ghost",
       "PowerUpGhost",
       {0.75f, 0.75f, 0.9f, 1},
       V::ghost,
       &PowerUps::GhostBtn},
  };
  // Offsets run from -250 to 250 in steps of 100, centred on the canvas; buttons 88 wide leave
  // gaps of 12.
  for (int i = 0; i < 6; ++i)
    power.*buttons[i].field =
        ObjectRef(build_button(canvas, buttons[i], -250 + 100 * static_cast<float>(i)));
}

}  // namespace vx
