#include "content/battle_screen.hpp"

#include <string>

#include "battle/backto_troopers.hpp"
#include "battle/game_controller.hpp"
#include "battle/pause_btn.hpp"
#include "battle/playing_status.hpp"
#include "battle/trooper_moves.hpp"
#include "content/battle_ground.hpp"
#include "content/pooler.hpp"
#include "content/quick_guide.hpp"
#include "content/troopers.hpp"
#include "content/ui_kit.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/touch_controls.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"

namespace vx {
namespace {

constexpr Color kPanel{0.05f, 0.07f, 0.12f, 0.92f};
constexpr Color kHudButton{0.12f, 0.16f, 0.24f, 0.85f};

// The small map's part of the screen, normalised with y down, and its frame
// in reference units.
constexpr Rect kSmallMapViewport{0.79f, 0.03f, 0.19f, 0.3f};

void build_cameras(Object& root, GameController& controller) {
  World& w = root.world();
  // The far view looks down on the trooper from the +z side, so that "up"
  // on the keys walks toward -z and "left" toward +x.
  Object& far = w.create("FarCamera", &root);
  far.local_position = {15, 11, 32};
  far.local_rotation = Quat::euler(50, 180, 0);
  far.add<Camera>().enabled = false;
  far.add<AudioListener>().enabled = false;
  far.add<SceneryFader>().enabled = false;
  controller.camera = ObjectRef(far);

  Object& map = w.create("MapCamera", &root);
  map.local_position = {15, 30, 24};
  map.local_rotation = Quat::euler(90, 180, 0);
  auto& map_view = map.add<Camera>();
  map_view.orthographic = true;
  map_view.orthographic_size = 9;
  map_view.viewport = kSmallMapViewport;
  map_view.depth = 1;
  map_view.background = {0.1f, 0.12f, 0.1f, 1};
  controller.mapcamera = ObjectRef(map);
}

void build_start_zone(Object& root, GameController& controller) {
  World& w = root.world();
  Object& zone = w.create("StartZone", &root);
  zone.local_position = {15, 0.02f, 24};
  auto& marker = zone.add<MeshRenderer>();
  marker.mesh = MeshRenderer::Mesh::cylinder;
  marker.size = {3, 0.04f, 3};
  marker.material->color = {0.2f, 0.8f, 1, 0.5f};
  marker.material->transparent = true;
  marker.material->emissive = true;
  marker.shadow = false;
  auto& volume = zone.add<Collider>();
  volume.shape = Collider::Shape::capsule;
  volume.radius = 1.5f;
  volume.height = 2;
  volume.center = {0, 1, 0};
  volume.is_trigger = true;
  zone.add<AudioSource>().clip = "zone_close";
  controller.startzone = ObjectRef(zone);
}

// Counters, health bar and squad icons along the top left.
void build_status_bar(Object& canvas, GameController& controller) {
  World& w = canvas.world();
  ui::text(canvas, "HealthLbl", "Health", {0, 0}, {90, 26}, {60, 28}, 20).align = Text::Align::left;
  Object& health = w.create("HealthSlider", &canvas);
  auto& slider = health.add<Slider>();
  slider.place({0, 0}, {240, 20}, {230, 28});

  ui::text(canvas, "DestroyLbl", "Destroyed", {0, 0}, {120, 26}, {75, 62}, 20).align =
      Text::Align::left;
  controller.destroycount =
      Ref<Text>(ui::text(canvas, "DestroyCount", "0", {0, 0}, {70, 26}, {170, 62}, 22));
  ui::text(canvas, "ActiveLbl", "Remaining", {0, 0}, {120, 26}, {255, 62}, 20).align =
      Text::Align::left;
  controller.activecount =
      Ref<Text>(ui::text(canvas, "ActiveCount", "100", {0, 0}, {70, 26}, {345, 62}, 22));

  Ref<Image>* icons[3] = {&controller.Squadicon1, &controller.Squadicon2, &controller.Squadicon3};
  Ref<Image>* frames[3] = {&controller.Squadiconstatus1, &controller.Squadiconstatus2,
                           &controller.Squadiconstatus3};
  for (int k = 0; k < 3; ++k) {
    std::string n = std::to_string(k + 1);
    float x = 45 + 70 * static_cast<float>(k);
    *icons[k] = Ref<Image>(ui::image(canvas, "Squadicon" + n, "", {0, 0}, {56, 56}, {x, 118}));
    *frames[k] = Ref<Image>(
        ui::image(canvas, "Squadiconstatus" + n, "PlayerWaiting", {0, 0}, {64, 64}, {x, 118}));
  }
}

// The six power-up buttons along the bottom, each showing its charges. The
// power-up behaviour on "Canvas" answers them.
void build_power_up_buttons(Object& canvas) {
  using V = TheVariables;
  struct PowerUpButton {
    const char* button;
    const char* counter;
    const char* label;
    const char* operation;
    Color color;
    int charges;
  };
  const PowerUpButton buttons[6] = {
      {"HealthBtn", "HealthTxt", "Health", "PowerUpHealth", {0.2f, 0.75f, 0.3f, 1}, V::health},
      {"ShieldBtn", "ShieldTxt", "Shield", "PowerUpShield", {0.3f, 0.6f, 1, 1}, V::shield},
      {"SpeedBtn", "SpeedTxt", "Speed", "PowerUpSpeed", {1, 0.85f, 0.2f, 1}, V::speed},
      {"LaserBtn", "LaserTxt", "Laser", "PowerUpLaser", {0, 0.58f, 1, 1}, V::laser},
      {"RocketBtn", "RocketTxt", "Rocket", "PowerUpRocket", {1, 0.58f, 0, 1}, V::rocket},
      {"GhostBtn", "GhostTxt", "Ghost", "PowerUpGhost", {0.75f, 0.75f, 0.9f, 1}, V::ghost},
  };
  for (int i = 0; i < 6; ++i) {
    const PowerUpButton& s = buttons[i];
    float x = -250 + 100 * static_cast<float>(i);
    Button& b = ui::button(canvas, s.button, s.label, {0.5f, 1}, {88, 72}, {x, -50});
    b.normal_color = kHudButton;
    // The button's image covers the button itself.
    auto& look = b.object().add<Image>();
    look.anchor_min = b.anchor_min;
    look.anchor_max = b.anchor_max;
    look.offset_min = b.offset_min;
    look.offset_max = b.offset_max;
    look.sprite = "BtnBorder";
    look.color = s.color;
    look.fill = Image::Fill::vertical;
    if (Object* caption = b.object().find_child(std::string(s.button) + "Label")) {
      auto* t = caption->get<Text>();
      t->place({0.5f, 0.3f}, {84, 24});
      t->font_size = 16;
    }
    Object& counter = canvas.world().create(s.counter, &b.object());
    auto& count = counter.add<Text>();
    count.place({0.5f, 0.72f}, {84, 30});
    count.font_size = 24;
    count.bold = true;
    count.text = std::to_string(s.charges);
    b.bind(canvas, "PowerUps", s.operation);
  }
}

// Jump and roll, on the side of the shooting thumb.
Object& build_action_group(Object& canvas, const char* name, float anchor_x, float offset_x) {
  World& w = canvas.world();
  Object& group = w.create(name, &canvas);
  group.add<Widget>().stretch();
  group.add<TrooperMoves>();
  std::string side = name;
  Button& jump =
      ui::button(group, side + "JumpBtn", "Jump", {anchor_x, 0.55f}, {96, 64}, {offset_x, 0});
  jump.normal_color = kHudButton;
  jump.bind(group, "TrooperMoves", "Jumping");
  Button& roll =
      ui::button(group, side + "RollBtn", "Roll", {anchor_x, 0.67f}, {96, 64}, {offset_x, 0});
  roll.normal_color = kHudButton;
  roll.bind(group, "TrooperMoves", "Rolling");
  return group;
}

void build_maps(Object& root, Object& canvas, GameController& controller) {
  World& w = root.world();
  const float frame_x = kSmallMapViewport.x * kReferenceWidth;
  const float frame_y = kSmallMapViewport.y * kReferenceHeight;
  const float frame_w = kSmallMapViewport.w * kReferenceWidth;
  const float frame_h = kSmallMapViewport.h * kReferenceHeight;
  Object& shell = ui::panel(canvas, "MapCameraShell", {0, 0}, {frame_w + 8, frame_h + 8},
                            {frame_x + frame_w / 2, frame_y + frame_h / 2}, {0.8f, 0.8f, 0.8f, 1});
  shell.get<Image>()->sprite = "MapFrame";
  controller.mapcamerashell = ObjectRef(shell);

  Button& small = ui::button(canvas, "SmallMapBtn", "Map", {1, 0}, {90, 40},
                             {-frame_w / 2 - 70, frame_y + frame_h + 30});
  small.normal_color = kHudButton;
  small.bind(controller.object(), "GameController", "SmallMapControl");
  Button& large = ui::button(canvas, "LargeMapBtn", "Zone", {1, 0}, {90, 40},
                             {-frame_w / 2 + 30, frame_y + frame_h + 30});
  large.normal_color = kHudButton;
  large.bind(controller.object(), "GameController", "OpenLargeMap");

  Object& big = ui::panel(canvas, "LargeMap", {0.5f, 0.5f}, {1280, 720}, {}, {0, 0, 0, 0.6f});
  big.get<Image>()->stretch();
  Object& big_view = w.create("LargeMapCamera", &big);
  big_view.local_position = {20, 40, 20};
  big_view.local_rotation = Quat::euler(90, 180, 0);
  auto& cam = big_view.add<Camera>();
  cam.orthographic = true;
  cam.orthographic_size = 21;
  cam.viewport = {0.2f, 0.08f, 0.6f, 0.84f};
  cam.depth = 2;
  Button& close = ui::button(big, "CloseMapBtn", "Back", {0.5f, 0.96f}, {160, 44});
  close.bind(controller.object(), "GameController", "CloseLargeMap");
  big.set_active(false);
  controller.largemap = ObjectRef(big);
}

void build_popups(Object& canvas, GameController& controller) {
  Object& popup = ui::panel(canvas, "Popup", {0.5f, 0.5f}, {560, 300}, {}, kPanel);
  controller.headerpopup =
      Ref<Text>(ui::text(popup, "HeaderPopup", "Game Paused", {0.5f, 0.22f}, {520, 60}, {}, 40));
  Button& play = ui::button(popup, "PopupPlayBtn", "Play", {0.3f, 0.72f}, {200, 64});
  play.normal_color = {0.75f, 0.45f, 0.1f, 0.95f};
  play.object().add<PlayingStatus>();
  play.bind(play.object(), "PlayingStatus", "StatusPlaying");
  Button& leave = ui::button(popup, "PopupLeaveBtn", "Leave", {0.7f, 0.72f}, {200, 64});
  leave.object().add<BacktoTroopers>();
  leave.bind(leave.object(), "BacktoTroopers", "GoingToTroopers");
  controller.popup = ObjectRef(popup);

  Object& leaving = ui::panel(canvas, "LeavingPanel", {0.5f, 0.5f}, {420, 140}, {}, kPanel);
  ui::text(leaving, "LeavingTxt", "Leaving the battle...", {0.5f, 0.5f}, {400, 60}, {}, 32);
  controller.popup3 = ObjectRef(leaving);

  controller.titletxt =
      Ref<Text>(ui::text(canvas, "TitleTxt", "", {0.5f, 0.3f}, {900, 90}, {}, 64));
  controller.wongametxt =
      Ref<Text>(ui::text(canvas, "WonGameTxt", "", {0.5f, 0.45f}, {1100, 60}, {}, 34));
}

void build_touch_controls(Object& root) {
  Object& overlay = root.world().create("TouchControls", &root);
  auto& sticks = overlay.add<TouchControls>();
  sticks.add_stick("LeftThumbStick", {0, 0, kReferenceWidth / 2, kReferenceHeight});
  sticks.add_stick("RightThumbStick",
                   {kReferenceWidth / 2, 0, kReferenceWidth / 2, kReferenceHeight});
}

void build(Object& root) {
  World& w = root.world();
  root.tag = "Game";

  Object& brain = w.create("GameController", &root);
  auto& music = brain.add<AudioSource>();
  music.clip = "battle_theme";
  music.loop = true;
  auto& controller = brain.add<GameController>();
  controller.troopers = trooper_templates();
  controller.spawnTime = 7.0f;
  controller.managescenes = ObjectRef(w.find("SceneController"));
  controller.GameWon = "won_jingle";
  controller.GameLose = "lost_jingle";
  controller.GameButton = "click";

  Object& effects = w.create("GameEffects", &root);
  controller.GameEffects = Ref<AudioSource>(effects.add<AudioSource>());
  w.create("SoundEffects", &root).add<AudioSource>();

  build_battle_ground(root, controller);
  build_pooler(root);
  build_cameras(root, controller);
  build_start_zone(root, controller);
  build_touch_controls(root);

  Object& canvas = w.create("Canvas", &root);
  canvas.add<Widget>().stretch();
  build_status_bar(canvas, controller);
  build_power_up_buttons(canvas);
  controller.ActionsRight = ObjectRef(build_action_group(canvas, "ActionsRight", 1, -70));
  controller.ActionsLeft = ObjectRef(build_action_group(canvas, "ActionsLeft", 0, 70));
  build_maps(root, canvas, controller);

  Button& pause = ui::button(canvas, "PauseBtn", "II", {0.5f, 0}, {70, 50}, {0, 34});
  pause.normal_color = kHudButton;
  pause.object().add<PauseBtn>();
  pause.bind(pause.object(), "PauseBtn", "PausingGame");

  build_popups(canvas, controller);
  controller.quickguide = ObjectRef(build_quick_guide(canvas));
}

}  // namespace

Prefab game_screen() {
  Prefab p;
  p.name = "GameScreen";
  p.build = build;
  return p;
}

}  // namespace vx
