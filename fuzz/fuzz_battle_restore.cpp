// A battle resumed from any snapshot: the store holds a left battle (see
// store_text.hpp for the input; its floats as the SQLite store reads them
// back, so always finite), the start-up load puts it into the record, the
// battle screen opens and resumes it, and a few seconds are played with the
// thumbsticks the input's "move X Y" and "shoot X Y" lines give, one line
// per half second.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/application.hpp"
#include "fuzz/fuzz_support.hpp"
#include "fuzz/store_text.hpp"
#include "platform/touch_controls.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "scenes/scene_controller.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "state/thumbstick_roles.hpp"

namespace {

using namespace vx;

constexpr double kFrame = 1.0 / 60;

struct StickMove {
  bool move = true;  // else the firing stick
  Vec2 position{};
};

// A thumbstick reports at most full deflection on each axis.
float stick_axis(std::string_view text) {
  const float value = std::strtof(std::string(text).c_str(), nullptr);
  return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

std::vector<StickMove> stick_moves(std::string_view text) {
  std::vector<StickMove> moves;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    StickMove m;
    if (line.rfind("move ", 0) == 0) {
      line.remove_prefix(5);
    } else if (line.rfind("shoot ", 0) == 0) {
      m.move = false;
      line.remove_prefix(6);
    } else {
      continue;
    }
    const std::size_t space = line.find(' ');
    m.position = {stick_axis(line.substr(0, space)),
                  space == std::string_view::npos ? 0.0f : stick_axis(line.substr(space + 1))};
    moves.push_back(m);
  }
  return moves;
}

void apply(World& world, const StickMove& m) {
  TouchControls* overlay = world.ui().overlay();
  if (overlay == nullptr) return;
  // The shooting side decides which stick moves and which fires.
  const ThumbstickRoles roles = thumbstick_roles(TheVariables::shotside);
  if (Thumbstick* stick = overlay->thumbstick(m.move ? roles.move : roles.shoot).get())
    stick->hold(m.position);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vx::fuzz::silence_log();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  MemoryStore store;
  fuzz::fill_store(fuzz::store_lines(text), store, true);
  // Whatever else it holds, the store holds a left battle to resume.
  store.set_float("VX_version", 2.0f);
  if (store.get_string("VX_status") != battle_status::kPaused)
    store.set_string("VX_status", battle_status::kSaved);

  reset_the_variables();
  World world(1);
  start_application(world, store);
  for (int frame = 0; frame < 66; ++frame) world.step(kFrame);
  Object* switcher = world.find("SceneController");
  fuzz::require(switcher != nullptr, "the application scene is open after the entrance");
  switcher->get<SceneController>()->GameScene();

  std::vector<StickMove> moves = stick_moves(text);
  for (int half_second = 0; half_second < 8; ++half_second) {
    if (static_cast<std::size_t>(half_second) < moves.size()) apply(world, moves[half_second]);
    for (int frame = 0; frame < 30; ++frame) world.step(kFrame);
  }
  return 0;
}
