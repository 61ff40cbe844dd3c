// Squad rotation: the trooper of the first living slot enters the field, a
// fallen trooper is replaced after a pause, a replayed battle rebuilds the
// board, and the squad icons follow.
#include <string>

#include "battle/game_controller.hpp"
#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "state/trooper_status.hpp"

namespace vx {
namespace {

void set_sprite(const Ref<Image>& image, const std::string& sprite) {
  if (Image* i = image.get()) i->sprite = sprite;
}

}  // namespace

void GameController::LoadPlayer() {
  using V = TheVariables;
  Object* leaving_camera = close_camera();
  savingendgame();
  if (Object* zone = startzone.get()) zone->set_active(true);

  if (V::squadstatus[0] == 1) {
    V::trooper = V::squad[0];
  } else if (V::squadstatus[1] == 1) {
    V::trooper = V::squad[1];
  } else {
    V::trooper = V::squad[2];
  }

  if (trooper) {
    if (leaving_camera != nullptr)
      if (auto* fader = leaving_camera->get<SceneryFader>()) fader->restore_faded();
    if (Object* old = world().find_with_tag("Player")) old->tag = "DeadPlayer";
    if (Object* dead = world().find_with_tag("DeadPlayer")) world().destroy(*dead);
    close_start_zone();
  }

  if (V::trooper < 0 || static_cast<std::size_t>(V::trooper) >= troopers.size()) {
    log::error("no trooper template for roster index " + std::to_string(V::trooper));
    trooper.reset();
    return;
  }
  world().instantiate(troopers[static_cast<std::size_t>(V::trooper)],
                      {V::tropperX, 0.1f, V::tropperZ}, Quat::yaw(V::tropperRotY));
  if (Object* far = camera.get()) {
    call_behaviour(far, "CameraFollow", "AttachedToPlayer");
    if (auto* fader = far->get<SceneryFader>()) fader->enabled = true;
  }
  call_behaviour(mapcamera.get(), "CameraFollow", "AttachedToPlayer");

  trooper = ObjectRef(world().find_with_tag("Player"));
  // The far view's fader keeps the new trooper in sight.
  if (Object* far = camera.get())
    if (auto* fader = far->get<SceneryFader>()) fader->target = trooper;
  Object* near = close_camera(trooper.get());
  call_behaviour(world().find("Canvas"), "PowerUps", "FindPlayer");
  V::trooperstatus = trooper_status::kReady;

  if (V::livecamera == 1) {
    set_view_parts(camera.get(), true);
    set_view_parts(near, false);
    size_thumbsticks();
  } else if (V::livecamera == 2) {
    set_view_parts(near, true);
    set_view_parts(camera.get(), false);
    size_thumbsticks();
  }
  UpdateSquadIconStatus();
}

void GameController::ReloadPlayer() {
  // The successor is on its way for 3 s. A battle won or left meanwhile has
  // ended: nobody enters it and its status stays.
  if (TheVariables::status != battle_status::kReloadingPlayer) return;
  ResetPlayerStats();
  ResetGameBoard();
  LoadPlayer();
  TheVariables::status = battle_status::kPlaying;
}

void GameController::ResetPlayerStats() {
  using V = TheVariables;
  V::life = 100;
  for (int* charge : {&V::health, &V::speed, &V::shield, &V::grenade, &V::ghost})
    if (*charge <= 0) *charge = 1;
  if (V::laser < 20) V::laser = 20;
  if (V::rocket <= 1) V::rocket = 2;
}

void GameController::ResetGameBoard() {
  using V = TheVariables;
  const std::pair<const char*, int> counters[] = {{"HealthTxt", V::health}, {"SpeedTxt", V::speed},
                                                  {"ShieldTxt", V::shield}, {"LaserTxt", V::laser},
                                                  {"RocketTxt", V::rocket}, {"GhostTxt", V::ghost}};
  for (const auto& [name, value] : counters) {
    Object* o = world().find(name);
    text = Ref<Text>(o != nullptr ? o->get<Text>() : nullptr);
    if (Text* t = text.get()) t->text = std::to_string(value);
  }
  Object* canvas = world().find("Canvas");
  call_behaviour(canvas, "PowerUps", "LaserReset");
  call_behaviour(canvas, "PowerUps", "RocketReset");
}

void GameController::Reloading() {
  using V = TheVariables;
  resetbattlezone();
  LoadSquadIcons();
  if (Object* p = popup.get()) p->set_active(false);
  set_counters(V::marinekilled, V::marinestotal);
  ResetGameBoard();
  show_small_map(true);
  V::status = battle_status::kStarting;
  clear_won_texts();
  UpdateSquadIconStatus();
  LoadPlayer();
  close_start_zone();
  // The far view's fader starts afresh with the new trooper. The far view
  // itself stays drawn when it is the one the player is in; otherwise it is
  // switched off (a pending request is applied in the next frame).
  if (Object* far = camera.get())
    if (auto* fader = far->get<SceneryFader>()) fader->restore_faded();
  if (V::livecamera != 1) set_view_parts(camera.get(), false);
}

void GameController::LoadSquadIcons() {
  const Ref<Image>* icons[3] = {&Squadicon1, &Squadicon2, &Squadicon3};
  for (int slot = 0; slot < 3; ++slot) {
    int index = TheVariables::squad[static_cast<std::size_t>(slot)];
    if (index < 0 || index > 7) continue;  // an empty slot shows no portrait
    set_sprite(*icons[slot], "Squad" + std::to_string(index + 1));
  }
}

void GameController::UpdateSquadIconStatus() {
  using V = TheVariables;
  const auto& squad = V::squad;
  const auto& alive = V::squadstatus;
  if (alive[0] != 1) {
    set_sprite(Squadiconstatus1, "PlayerDead");
  } else if (squad[0] == V::trooper) {
    set_sprite(Squadiconstatus1, "PlayerActive");
  }
  const Ref<Image>* frames[3] = {&Squadiconstatus1, &Squadiconstatus2, &Squadiconstatus3};
  for (std::size_t slot = 1; slot < 3; ++slot) {
    if (alive[slot] == 1) {
      set_sprite(*frames[slot], squad[slot] == V::trooper ? "PlayerActive" : "PlayerWaiting");
    } else {
      set_sprite(*frames[slot], "PlayerDead");
    }
  }
  if (squad[0] == squad[1] && alive[0] == 1) set_sprite(Squadiconstatus2, "PlayerWaiting");
  if (squad[0] == squad[2] && alive[0] == 1) set_sprite(Squadiconstatus3, "PlayerWaiting");
  if (squad[1] == squad[2] && alive[1] == 1) set_sprite(Squadiconstatus3, "PlayerWaiting");
}

}  // namespace vx
