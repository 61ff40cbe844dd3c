// The ghost cloak: the body and gun fade into a shared tinted material and
// back out of it, one step a frame; and the jump and roll animations.
#include "platform/world.hpp"
#include "state/the_variables.hpp"
#include "state/trooper_status.hpp"
#include "trooper/player_controller.hpp"

namespace vx {
namespace {

// At this step both fades take 34 frames: from 1 the level passes 0.505 and ends at 0.49, and from
// 0.5 it passes 0.995 and ends at 1.01.
constexpr float kFadeStep = 0.015f;

void set_grey(Color& color, float level) { color.r = color.g = color.b = level; }

void collect_renderers(Object& root, std::vector<MeshRenderer*>& out) {
  if (auto* renderer = root.get<MeshRenderer>()) out.push_back(renderer);
  for (Object* child : root.children()) collect_renderers(*child, out);
}

}  // namespace

void PlayerController::cloak_requests() {
  // The status moves on before the sequence starts, so the next frame does not see the same
  // request and start a second fade.
  if (TheVariables::trooperstatus == trooper_status::kCloakRequested) {
    TheVariables::trooperstatus = trooper_status::kCloaked;
    start_sequence(CloakCharacter());
  } else if (TheVariables::trooperstatus == trooper_status::kUncloakRequested) {
    TheVariables::trooperstatus = trooper_status::kUncloaking;
    start_sequence(DeCloakCharacter());
  }
}

void PlayerController::wear_cloak() {
  if (!cloakMaterial) return;
  std::vector<MeshRenderer*> renderers;
  if (Object* body = BodyObj.get()) collect_renderers(*body, renderers);
  if (Object* gun = GunObj.get()) collect_renderers(*gun, renderers);
  for (MeshRenderer* r : renderers) {
    // Recording such a renderer again would store the cloak as its own material, and
    // take_off_cloak() would then put the cloak back on it.
    if (r->material == cloakMaterial) continue;  // the gun may sit inside the body
    worn_before_cloak_.emplace_back(Ref<MeshRenderer>(r), r->material);
    r->material = cloakMaterial;
  }
}

void PlayerController::take_off_cloak() {
  for (auto& [renderer, own] : worn_before_cloak_)
    if (MeshRenderer* r = renderer.get()) r->material = own;
  worn_before_cloak_.clear();
  // Runs after the remembered materials are back, so `playermat` wins on the body's own renderer.
  // The gun takes it only if it still wears the cloak, that is, if nothing was remembered for it.
  if (!playermat) return;
  if (Object* body = BodyObj.get())
    if (auto* r = body->get<MeshRenderer>()) r->material = playermat;
  if (Object* gun = GunObj.get())
    if (auto* r = gun->get<MeshRenderer>(); r != nullptr && r->material == cloakMaterial)
      r->material = playermat;
}

void PlayerController::show_headset(bool shown) {
  if (Object* headset = HeadSetObj.get()) headset->set_active(shown);
}

Sequence PlayerController::CloakCharacter() {
  if (!cloakMaterial) log_once(kNoCloak, "no cloak material; the cloak does not show");
  wear_cloak();
  show_headset(false);
  float fade = 1;
  // The material is shared and keeps the tint of an earlier fade, so it is set to full before the
  // first step. Without a material the steps still run and only the tint is skipped.
  set_grey(cloakColor, 1);
  if (cloakMaterial) cloakMaterial->tint = cloakColor;
  while (fade >= 0.5f) {
    fade -= kFadeStep;
    set_grey(cloakColor, fade);
    if (cloakMaterial) cloakMaterial->tint = cloakColor;
    co_await next_frame();
  }
}

Sequence PlayerController::DeCloakCharacter() {
  float fade = 0.5f;
  set_grey(cloakColor, 0.5f);
  if (cloakMaterial) cloakMaterial->tint = cloakColor;
  while (fade <= 1) {
    fade += kFadeStep;
    set_grey(cloakColor, fade);
    if (cloakMaterial) cloakMaterial->tint = cloakColor;
    co_await next_frame();
    // Reached once, a frame after the last tint was set: the level is then 1.01, which also ends
    // the loop.
    if (fade >= 1) {
      take_off_cloak();
      show_headset(true);
    }
  }
  TheVariables::trooperstatus = trooper_status::kReady;
}

void PlayerController::Jumping() {
  if (!on_field("Jumping")) return;
  if (Animator* a = anim.get()) a->set_trigger("Jump");
}

void PlayerController::RollForward() {
  if (!on_field("RollForward")) return;
  Animator* a = anim.get();
  if (a == nullptr) return;
  // In the close view a positive `verticalval` means backing away, since Move() negates it. The
  // value is the one left by the last physics step that read input.
  if (TheVariables::livecamera == 2 && verticalval > 0) {
    a->set_trigger("RollBackward");
  } else {
    a->set_trigger("RollForward");
  }
}

}  // namespace vx
