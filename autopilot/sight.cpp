/*
 * Builds the autopilot's snapshot of the world. look() first settles which screen is up and fills
 * the battle fields only for the game screen; on other screens they keep the defaults from Sight.
 * Objects are found by tag or name on each call, and no state is kept in between.
 * visible_control() and shows_text() answer single questions from the world directly, without a
 * snapshot.
 */
#include "autopilot/sight.hpp"

#include <charconv>

#include "platform/animator.hpp"
#include "platform/object.hpp"
#include "platform/touch_controls.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

namespace vx::autopilot {
namespace {

// Both tables are indexed by the Charge value, so their order must match that enum and each other:
// index 3 is laser, read from LaserBtn and LaserTxt.
constexpr const char* kChargeButtons[kCharges] = {"HealthBtn", "ShieldBtn", "SpeedBtn",
                                                  "LaserBtn",  "RocketBtn", "GhostBtn"};
constexpr const char* kChargeCounters[kCharges] = {"HealthTxt", "ShieldTxt", "SpeedTxt",
                                                   "LaserTxt",  "RocketTxt", "GhostTxt"};

Screen screen_shown(const World& world) {
  struct Tagged {
    const char* tag;
    Screen screen;
  };
  static const Tagged kScreens[] = {{"Game", Screen::game},
                                    {"Pregame", Screen::pregame},
                                    {"Main", Screen::main},
                                    {"Intro", Screen::intro},
                                    {"Author", Screen::author}};
  // The first tag found wins, so the order of the table decides when objects of two screens exist
  // at once.
  for (const Tagged& t : kScreens)
    if (world.find_with_tag(t.tag) != nullptr) return t.screen;
  return Screen::none;
}

int number_shown(const World& world, std::string_view name, int fallback) {
  const Object* o = world.find(name);
  const Text* t = o != nullptr ? o->get<Text>() : nullptr;
  if (t == nullptr || !t->visible()) return fallback;
  // The whole text must be a number. "12" gives 12; "12/20", an empty text, or a text that is
  // missing or hidden gives the fallback.
  int value = fallback;
  auto [end, ec] = std::from_chars(t->text.data(), t->text.data() + t->text.size(), value);
  return ec == std::errc{} && end == t->text.data() + t->text.size() ? value : fallback;
}

// A Drovak lying down shows its fall; the pose comes from its last trigger.
bool fallen(const Object& drovak) {
  const Animator* a = drovak.get<Animator>();
  // rfind() with position 0 can match only at the very start, so this is a prefix test: "Die2"
  // counts, "NoDie" does not.
  return a != nullptr && a->last_trigger().rfind("Die", 0) == 0;
}

void look_at_battle(const World& world, Sight& s) {
  if (const Object* trooper = world.find_with_tag("Player")) {
    s.trooper_on_field = true;
    s.trooper = trooper->position();
    s.facing = trooper->forward();
  }
  for (const Object* o : world.find_all_with_tag("Enemy"))
    if (!fallen(*o)) s.drovaks.push_back({o->id(), o->position(), o->name});
  for (const Object* o : world.find_all_with_tag("bullet"))
    s.shots.push_back({o->id(), o->position(), o->name});
  for (const Object* o : world.find_all_with_tag("PowerUp"))
    s.pickups.push_back({o->id(), o->position(), o->name});
  // Pairs are numbered from 1 without gaps. The loop ends at the first number lacking its A or B
  // end, so a pair after a gap would not be seen.
  for (int pair = 1;; ++pair) {
    const std::string n = "TransportZone" + std::to_string(pair);
    const Object* a = world.find(n + "A");
    const Object* b = world.find(n + "B");
    if (a == nullptr || b == nullptr) break;
    s.transports.push_back({a->position(), b->position()});
  }

  if (const Object* bar = world.find("HealthSlider"))
    if (const Slider* slider = bar->get<Slider>(); slider != nullptr && slider->visible())
      s.health = slider->value;
  for (int i = 0; i < kCharges; ++i) {
    s.charges[static_cast<std::size_t>(i)] = number_shown(world, kChargeCounters[i], 0);
    const Object* button = world.find(kChargeButtons[i]);
    const Image* face = button != nullptr ? button->get<Image>() : nullptr;
    s.running[static_cast<std::size_t>(i)] = face != nullptr && face->sprite == "BtnFill";
  }
  s.remaining = number_shown(world, "ActiveCounter", -1);

  // The button shows "FarOut" while the close view is live, so another sprite there means the far
  // view.
  if (const Object* eye = world.find("CameraBtn"))
    if (const Image* image = eye->get<Image>()) s.far_view = image->sprite != "FarOut";
  s.right_hand_shoots = world.find("ActionsLeft") == nullptr;
  if (world.find("Popup") != nullptr) {
    s.popup_shown = true;
    if (const Object* header = world.find("HeaderPopup"))
      if (const Text* t = header->get<Text>()) s.popup_header = t->text;
  }
  s.large_map_open = visible_control(world, "CloseMapBtn") != nullptr;
  s.small_map_shown = world.find("MapCameraShell") != nullptr;
}

}  // namespace

Sight look(const World& world) {
  Sight s;
  s.screen = screen_shown(world);
  if (s.screen == Screen::game) look_at_battle(world, s);
  return s;
}

Widget* visible_control(const World& world, std::string_view name) {
  const Object* o = world.find(name);
  if (o == nullptr) return nullptr;
  // The first button or toggle on the object decides. If it cannot be tapped the answer is null,
  // and later components are not tried.
  for (const auto& c : o->components())
    if (auto* w = dynamic_cast<Widget*>(c.get());
        w != nullptr &&
        (dynamic_cast<Button*>(w) != nullptr || dynamic_cast<Toggle*>(w) != nullptr))
      return control_tappable(*w) ? w : nullptr;
  return nullptr;
}

bool shows_text(const World& world, std::string_view name, std::string_view text) {
  const Object* o = world.find(name);
  const Text* t = o != nullptr ? o->get<Text>() : nullptr;
  return t != nullptr && t->visible() && t->text == text;
}

// Each range leaves out its lower edge and includes its upper one, so no point falls in two
// quadrants: x 20, z 20.5 is quadrant 3, while x 0 is outside. Height is ignored.
int quadrant_of(Vec3 p) {
  if (p.x > 0 && p.x <= 20 && p.z > 0 && p.z <= 20) return 1;
  if (p.x > 20 && p.x <= 40 && p.z > 0 && p.z <= 20) return 2;
  if (p.x > 0 && p.x <= 20 && p.z > 20 && p.z <= 40) return 3;
  if (p.x > 20 && p.x <= 40 && p.z > 20 && p.z <= 40) return 4;
  return 0;
}

}  // namespace vx::autopilot
