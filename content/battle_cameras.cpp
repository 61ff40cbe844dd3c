#include "content/battle_cameras.hpp"

#include <string>

#include "battle/camera_follow.hpp"
#include "battle/change_camera.hpp"
#include "battle/game_controller.hpp"
#include "content/ui_kit.hpp"
#include "platform/audio.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

constexpr Color kHudButton{0.12f, 0.16f, 0.24f, 0.85f};
constexpr Color kFrame{0.8f, 0.8f, 0.8f, 1};
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr float kFrameWidth = 4;

// The small map's part of the screen, normalised with y down.
constexpr Rect kSmallMapViewport{0.79f, 0.03f, 0.19f, 0.3f};
// The large map's part: a square in the middle of the reference screen, so
// that the 40 by 40 ground fits it with a small margin.
constexpr Rect kLargeMapViewport{0.2637f, 0.08f, 0.4727f, 0.84f};

Rect in_reference_units(const Rect& viewport) {
  return {viewport.x * kReferenceWidth, viewport.y * kReferenceHeight, viewport.w * kReferenceWidth,
          viewport.h * kReferenceHeight};
}

Rect grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// An image covering `r`, in the coordinates of a parent that fills the
// reference screen.
void box(Object& parent, const std::string& name, const Rect& r, Color color) {
  Image& image = parent.world().create(name, &parent).add<Image>();
  image.anchor_min = image.anchor_max = {0, 0};
  image.offset_min = {r.x, r.y};
  image.offset_max = {r.x + r.w, r.y + r.h};
  image.color = color;
}

// Four boxes filling the space between `inner` and `outer`, leaving what
// a camera draws inside `inner` uncovered.
void surround(Object& parent, const std::string& name, const Rect& inner, const Rect& outer,
              Color color) {
  const float inner_bottom = inner.y + inner.h;
  const float outer_bottom = outer.y + outer.h;
  box(parent, name + "Top", {outer.x, outer.y, outer.w, inner.y - outer.y}, color);
  box(parent, name + "Bottom", {outer.x, inner_bottom, outer.w, outer_bottom - inner_bottom},
      color);
  box(parent, name + "Left", {outer.x, inner.y, inner.x - outer.x, inner.h}, color);
  box(parent, name + "Right",
      {inner.x + inner.w, inner.y, outer.x + outer.w - inner.x - inner.w, inner.h}, color);
}

}  // namespace

void build_cameras(Object& root, GameController& controller) {
  World& w = root.world();
  // The far view looks down on the trooper from the +z side, so that "up"
  // on the keys walks toward -z and "left" toward +x. Placed here for the
  // first trooper's spot; the follow behaviour moves it to every trooper.
  Object& far = w.create("FarCamera", &root);
  far.set_local_position({15, 11.1f, 32});
  far.set_local_rotation(Quat::euler(54, 180, 0));
  far.add<Camera>().enabled = false;
  far.add<AudioListener>().enabled = false;
  far.add<SceneryFader>().enabled = false;
  auto& far_follow = far.add<CameraFollow>();
  far_follow.smoothing = 2.5f;
  far_follow.extraX = 0;
  far_follow.extraY = 11;
  far_follow.extraZ = 8;
  controller.camera = ObjectRef(far);

  Object& map = w.create("MapCamera", &root);
  map.set_local_position({15, 30.1f, 24});
  map.set_local_rotation(Quat::euler(90, 180, 0));
  auto& map_view = map.add<Camera>();
  map_view.orthographic = true;
  map_view.orthographic_size = 9;
  map_view.viewport = kSmallMapViewport;
  map_view.depth = 1;
  map_view.background = {0.1f, 0.12f, 0.1f, 1};
  auto& map_follow = map.add<CameraFollow>();
  map_follow.smoothing = 5;
  map_follow.extraX = 0;
  map_follow.extraY = 30;
  map_follow.extraZ = 0;
  controller.mapcamera = ObjectRef(map);
}

void build_map_controls(Object& canvas, GameController& controller) {
  World& w = canvas.world();
  const Rect view = in_reference_units(kSmallMapViewport);
  Object& shell = w.create("MapCameraShell", &canvas);
  shell.add<Widget>().stretch();
  surround(shell, "MapFrame", view, grown(view, kFrameWidth), kFrame);
  controller.mapcamerashell = ObjectRef(shell);

  const float below = view.y + view.h + 30;
  Button& small =
      ui::button(canvas, "SmallMapBtn", "Map", {1, 0}, {90, 40}, {-view.w / 2 - 70, below});
  small.normal_color = kHudButton;
  small.bind(controller.object(), "GameController", "SmallMapControl");
  Button& large =
      ui::button(canvas, "LargeMapBtn", "Zone", {1, 0}, {90, 40}, {-view.w / 2 + 30, below});
  large.normal_color = kHudButton;
  large.bind(controller.object(), "GameController", "OpenLargeMap");

  // The camera-swap button, left of the small map: its eye names the view
  // that the next press leads to.
  Object& swap = w.create("CameraBtn", &canvas);
  auto& press = swap.add<Button>();
  press.place({1, 0}, {72, 72},
              {view.x - kReferenceWidth - kFrameWidth - 48, view.y + 36 + kFrameWidth});
  press.normal_color = {1, 1, 1, 0.95f};
  auto& eye = swap.add<Image>();
  eye.anchor_min = press.anchor_min;
  eye.anchor_max = press.anchor_max;
  eye.offset_min = press.offset_min;
  eye.offset_max = press.offset_max;
  eye.sprite = "FarOut";
  swap.add<ChangeCamera>().eyeimage = Ref<Image>(eye);
  press.bind(swap, "ChangeCamera", "swapcamera");
}

void build_large_map(Object& canvas, GameController& controller) {
  World& w = canvas.world();
  const Rect view = in_reference_units(kLargeMapViewport);
  const Rect screen{0, 0, kReferenceWidth, kReferenceHeight};

  // A clear button over the whole screen takes the taps meant for the
  // battle's controls while the battle is frozen.
  Object& big = w.create("LargeMap", &canvas);
  auto& backdrop = big.add<Button>();
  backdrop.stretch();
  backdrop.normal_color = {0, 0, 0, 0};
  surround(big, "LargeMapDim", grown(view, kFrameWidth), screen, kDim);
  surround(big, "LargeMapFrame", view, grown(view, kFrameWidth), kFrame);
  ui::text(big, "LargeMapTitle", "Battle Zone", {0.5f, 0}, {400, 40}, {0, view.y / 2}, 30);

  Object& big_view = w.create("LargeMapCamera", &big);
  big_view.set_local_position({20, 40, 20});
  big_view.set_local_rotation(Quat::euler(90, 180, 0));
  auto& cam = big_view.add<Camera>();
  cam.orthographic = true;
  cam.orthographic_size = 21;
  cam.viewport = kLargeMapViewport;
  cam.depth = 2;
  cam.background = {0.1f, 0.12f, 0.1f, 1};

  // In the middle of the band right of the map, near the bottom.
  const float right_band = kReferenceWidth - view.x - view.w;
  Button& close =
      ui::button(big, "CloseMapBtn", "Back", {1, 1}, {160, 44}, {-right_band / 2, -view.y - 22});
  close.normal_color = kHudButton;
  close.bind(controller.object(), "GameController", "CloseLargeMap");
  big.set_active(false);
  controller.largemap = ObjectRef(big);
}

}  // namespace vx
