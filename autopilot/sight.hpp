#pragma once
// What a player sees in one frame: the screen shown, the visible controls,
// the HUD's texts and bars, and the positions of the things on the battle
// ground (the large map shows them all). The autopilot decides from this
// and from nothing else; it is read fresh before every frame.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace vx {
class World;
class Widget;
}  // namespace vx

namespace vx::autopilot {

enum class Screen { none, intro, main, pregame, game, author };

// The power-up buttons along the bottom of the battle HUD, in their order.
enum class Charge { health, shield, speed, laser, rocket, ghost };
inline constexpr int kCharges = 6;

struct Seen {
  ObjectId id{};
  Vec3 position{};
  std::string name;
};

struct Sight {
  Screen screen = Screen::none;

  // --- Battle ---------------------------------------------------------
  bool trooper_on_field = false;
  Vec3 trooper{};
  Vec3 facing{0, 0, 1};
  std::vector<Seen> drovaks;  // standing, walking or firing; not the fallen
  std::vector<Seen> shots;    // Drovak bullets in flight
  std::vector<Seen> pickups;
  struct TransportPair {
    Vec3 a{}, b{};
  };
  std::vector<TransportPair> transports;
  float health = 0;  // the health bar, 0 .. 100
  std::array<int, kCharges> charges{};
  int remaining = -1;             // the "Remaining" counter; -1 when not shown
  bool far_view = true;           // the camera button offers the close view
  bool right_hand_shoots = true;  // the jump and roll buttons sit on the right
  bool popup_shown = false;
  std::string popup_header;
  bool large_map_open = false;
  bool small_map_shown = true;
  // A power-up button shows its filled face while its effect runs.
  std::array<bool, kCharges> running{};
};

// Looks at the world as the player sees it.
Sight look(const World& world);

// The visible control (button or toggle) with this name that a tap would
// reach, or null.
Widget* visible_control(const World& world, std::string_view name);
// Whether a visible text of this name shows exactly `text`.
bool shows_text(const World& world, std::string_view name, std::string_view text);

// The quadrant 1..4 of a point on the ground, 0 outside; the battle ground
// is the 40 by 40 square the four tints mark.
int quadrant_of(Vec3 p);

}  // namespace vx::autopilot
