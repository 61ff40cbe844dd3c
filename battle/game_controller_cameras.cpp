// The two views and the maps: a requested view is applied in the
// controller's own frame; the small map shows and hides; the large map
// freezes the battle while it is open.
#include "battle/game_controller.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"

namespace vx {

void GameController::Livecamera11() {
  Object* near = close_camera();
  play_button_click();
  TheVariables::livecamera = 1;
  set_view_parts(camera.get(), true);
  set_view_parts(near, false);
  size_thumbsticks();
}

void GameController::Livecamera22() {
  Object* near = close_camera();
  play_button_click();
  TheVariables::livecamera = 2;
  set_view_parts(near, true);
  set_view_parts(camera.get(), false);
  size_thumbsticks();
}

void GameController::SmallMapControl() {
  Object* map = mapcamera.get();
  show_small_map(map == nullptr || !map->active_self());
  play_button_click();
}

void GameController::OpenLargeMap() {
  show_small_map(false);
  world().set_time_scale(0);
  if (AudioSource* music = gameaudio.get()) music->pause();
  play_button_click();
  if (Object* map = largemap.get()) map->set_active(true);
}

void GameController::CloseLargeMap() {
  // A battle paused while the map was open (or opened over the pause popup)
  // stays frozen, with its music and small map as the pause left them,
  // until it is resumed.
  const bool paused = TheVariables::status == battle_status::kPaused;
  if (!paused) {
    show_small_map(true);
    world().set_time_scale(1);
    if (AudioSource* music = gameaudio.get()) music->resume();
  }
  play_button_click();
  if (Object* map = largemap.get()) map->set_active(false);
}

}  // namespace vx
