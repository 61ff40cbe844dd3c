#include "content/art/looks.hpp"

#include <array>

namespace vx::art {
namespace {

constexpr Color kSkin{0.86f, 0.68f, 0.55f, 1};
constexpr Color kDarkSkin{0.55f, 0.38f, 0.27f, 1};

const std::array<TrooperLook, 8> kTroopers = {{
    {{0.33f, 0.42f, 0.22f, 1},
     {0.76f, 0.66f, 0.45f, 1},
     {0.2f, 0.9f, 0.4f, 1},
     kSkin,
     Helmet::round,
     true,
     false},
    {{0.16f, 0.24f, 0.52f, 1},
     {0.98f, 0.55f, 0.12f, 1},
     {0.95f, 0.8f, 0.2f, 1},
     kDarkSkin,
     Helmet::crest,
     false,
     true},
    {{0.62f, 0.12f, 0.14f, 1},
     {0.7f, 0.7f, 0.72f, 1},
     {0.3f, 0.8f, 1, 1},
     kSkin,
     Helmet::antenna,
     true,
     true},
    {{0.78f, 0.68f, 0.45f, 1},
     {0.45f, 0.3f, 0.17f, 1},
     {1, 0.35f, 0.2f, 1},
     kDarkSkin,
     Helmet::visor,
     false,
     false},
    {{0.9f, 0.92f, 0.95f, 1},
     {0.2f, 0.75f, 0.85f, 1},
     {0.2f, 0.5f, 1, 1},
     kSkin,
     Helmet::horns,
     true,
     false},
    {{0.14f, 0.14f, 0.16f, 1},
     {0.98f, 0.85f, 0.15f, 1},
     {1, 0.2f, 0.2f, 1},
     kDarkSkin,
     Helmet::cap,
     false,
     true},
    {{0.45f, 0.22f, 0.6f, 1},
     {0.6f, 0.95f, 0.25f, 1},
     {0.95f, 0.3f, 0.9f, 1},
     kSkin,
     Helmet::dome,
     true,
     true},
    {{0.1f, 0.5f, 0.5f, 1},
     {0.9f, 0.25f, 0.55f, 1},
     {0.9f, 0.95f, 0.3f, 1},
     kDarkSkin,
     Helmet::hood,
     false,
     false},
}};

const std::array<DrovakLook, 4> kDrovaks = {{
    {{0.55f, 0.16f, 0.12f, 1},
     {0.25f, 0.25f, 0.28f, 1},
     {1, 0.85f, 0.2f, 1},
     DrovakFrame::walker,
     1.7f},
    {{0.3f, 0.32f, 0.36f, 1},
     {0.85f, 0.45f, 0.1f, 1},
     {1, 0.2f, 0.2f, 1},
     DrovakFrame::spider,
     1.1f},
    {{0.2f, 0.36f, 0.3f, 1},
     {0.75f, 0.75f, 0.7f, 1},
     {0.3f, 1, 0.5f, 1},
     DrovakFrame::sentinel,
     2.1f},
    {{0.42f, 0.3f, 0.55f, 1},
     {0.15f, 0.15f, 0.2f, 1},
     {0.3f, 0.8f, 1, 1},
     DrovakFrame::drone,
     1.5f},
}};

int wrap(int value, int count) { return ((value % count) + count) % count; }

}  // namespace

const TrooperLook& trooper_look(int roster_index) {
  return kTroopers[static_cast<std::size_t>(wrap(roster_index, 8))];
}

const DrovakLook& drovak_look(int type) {
  return kDrovaks[static_cast<std::size_t>(wrap(type - 1, 4))];
}

}  // namespace vx::art
