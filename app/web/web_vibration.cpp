/*
 * Compares the settings' vibration request number with the last one handled and starts one short
 * vibration when it has changed.
 */
#include "app/web/web_vibration.hpp"

#include <emscripten.h>

#include "platform/player_settings.hpp"

namespace vx::web {
namespace {

// clang-format off
EM_JS(int, page_can_vibrate, (), {
  return typeof navigator.vibrate === "function" && navigator.maxTouchPoints > 0 ? 1 : 0;
});

EM_JS(void, page_vibrate, (int milliseconds), {
  try { navigator.vibrate(milliseconds); } catch (e) {}
});
// clang-format on

constexpr int kHitMilliseconds = 40;

}  // namespace

bool WebVibration::available() { return page_can_vibrate() != 0; }

void WebVibration::follow(const PlayerSettings& settings) {
  const std::uint32_t asked = settings.vibration_requests();
  if (asked == served_) return;
  // Stored before the settings are checked, so a request made while vibration is off is not played
  // later. A change from 3 to 5 gives one vibration.
  served_ = asked;
  if (settings.vibration && settings.vibration_available) page_vibrate(kHitMilliseconds);
}

}  // namespace vx::web
