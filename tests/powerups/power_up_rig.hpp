#pragma once
// The trooper's small world with the HUD part the power-ups work on: the
// scene object "Canvas" carrying PowerUps, its six buttons (an image, then
// the counter text, then a caption), the "SoundEffects" source, and a
// trooper wearing a shield object. The battle is running ("Playing").

#include <string>

#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "powerups/power_ups.hpp"
#include "tests/trooper/trooper_rig.hpp"

namespace vx::test {

inline constexpr Color kLaserBlue{0, 0.58f, 1, 1};
inline constexpr Color kRocketOrange{1, 0.58f, 0, 1};

struct PowerUpRig : TrooperRig {
  Object* canvas = nullptr;
  PowerUps* power = nullptr;
  AudioSource* sound = nullptr;
  Object* shield = nullptr;
  ShieldEffect* effect = nullptr;

  // `prepare` runs on the fresh record, before the HUD's first frame.
  explicit PowerUpRig(void (*prepare)() = nullptr) {
    if (prepare != nullptr) prepare();
    sound = &world.create("SoundEffects").add<AudioSource>();
    canvas = &world.create("Canvas");
    power = &canvas->add<PowerUps>();
    power->Healthval = 30;
    power->SpeedTime = 4;
    power->ShieldTime = 5;
    power->GhostTime = 6;
    power->BtnFill = "Fill";
    power->BtnBorder = "Border";
    power->powerupsound = "powerup";
    power->switchweapon = "switch";
    power->goingghost = "ghost";
    power->HealthBtn = button("HealthBtn");
    power->ShieldBtn = button("ShieldBtn");
    power->SpeedBtn = button("SpeedBtn");
    power->LaserBtn = button("LaserBtn");
    power->RocketBtn = button("RocketBtn");
    power->GhostBtn = button("GhostBtn");
    make_trooper();
    shield = &world.create("Shield", trooper);
    shield->tag = "shield";
    effect = &shield->add<ShieldEffect>();
    shield->set_active(false);
    control->shield = ObjectRef(shield);
    power->FindPlayer();
  }

  Image& image(const char* button) { return *world.find(button)->get<Image>(); }
  Text& counter(const char* button) { return *world.find(button)->get_in_children<Text>(); }
  void run(double seconds) { frame(static_cast<int>(seconds * 60 + 0.5)); }

 private:
  // The counter is named apart from the trooper's own "LaserTxt" and
  // "RocketTxt", so each test sees which one was written.
  ObjectRef button(const char* name) {
    Object& b = world.create(name, canvas);
    b.add<Button>();
    b.add<Image>().sprite = "Border";
    world.create(std::string(name) + "Count", &b).add<Text>();
    world.create(std::string(name) + "Label", &b).add<Text>().text = name;
    return ObjectRef(b);
  }
};

}  // namespace vx::test
