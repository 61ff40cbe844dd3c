#pragma once
// How each trooper of the roster and each Drovak type looks: the colours
// and the shape details that tell them apart on the field, in the
// portraits and on the maps.

#include <cstdint>

#include "platform/math.hpp"

namespace vx::art {

enum class Helmet : std::uint8_t { round, crest, antenna, visor, horns, cap, dome, hood };

struct TrooperLook {
  Color armour;
  Color accent;
  Color visor;
  Color skin;
  Helmet helmet = Helmet::round;
  bool backpack = false;
  bool shoulder_pads = false;
};

// Roster index 0 .. 7; others wrap.
const TrooperLook& trooper_look(int roster_index);

enum class DrovakFrame : std::uint8_t { walker, spider, sentinel, drone };

struct DrovakLook {
  Color hull;
  Color trim;
  Color eye;
  DrovakFrame frame = DrovakFrame::walker;
  float height = 1.6f;
};

// Drovak type number 1 .. 4; others wrap.
const DrovakLook& drovak_look(int type);

}  // namespace vx::art
