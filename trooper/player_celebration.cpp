// The won battle as the trooper sees it: a second after the win its close
// camera swings round to face it, the victory sound and a victory pose come
// twice, and the camera rises and backs off while the battle stays over.
#include "platform/world.hpp"
#include "state/battle_status.hpp"
#include "state/the_variables.hpp"
#include "trooper/player_controller.hpp"

namespace vx {
namespace {

constexpr float kTravelFactor = 4.5f;

}  // namespace

void PlayerController::victory_check() {
  const std::string& status = TheVariables::status;
  if (status == battle_status::kGameOverWon && !isWon) {
    isWon = true;
    invoke("PrePlayerCelebration", 1);
    return;
  }
  if (status != battle_status::kGameOver || !isWon || !isCelebrating) return;
  Camera* cam = playercam.get();
  if (cam == nullptr) return;
  float t = static_cast<float>((world().time().time - startTime) / duration);
  cam->object().set_local_position({0, smoothstep(winstarty, kTravelFactor * winstarty, t),
                                    smoothstep(winstartz, kTravelFactor * winstartz, t)});
}

void PlayerController::PrePlayerCelebration() {
  if (TheVariables::livecamera == 1) TheVariables::livecamera = 22;
  if (Camera* cam = playercam.get()) {
    Object& holder = cam->object();
    holder.set_local_position({0, 2, 3.5f});
    holder.set_local_rotation(Quat::euler(20, 180, 0));
    winstarty = holder.local_position().y;
    winstartz = holder.local_position().z;
  } else {
    log_once(kNoCamera, "no close camera; the celebration has no camera travel");
  }
  startTime = static_cast<float>(world().time().time);
  if (AudioSource* source = audio.get()) source->clip = pcelebration;
  invoke("PlayerCelebration", 0.75);
  invoke("PlayerCelebration", 1.75);
  isCelebrating = true;
}

void PlayerController::PlayerCelebration() {
  if (Animator* a = anim.get()) a->set_trigger(world().random().value() < 0.5f ? "Won" : "Won2");
  if (AudioSource* source = audio.get()) source->play();
}

}  // namespace vx
