/*
 * Builds the whole battle screen as one object tree when its prefab's build function is run on a
 * root. The GameController is made first and passed by reference to the builders that need it;
 * they store references to what they make in its fields, so it is where the parts meet. World
 * objects come next, then the canvas, whose children are added from the HUD up to the popups, the
 * quick guide and the large map. Buttons are bound to handlers by component and method name as
 * strings, so renaming a handler needs a matching change here.
 */
#include "content/battle_screen.hpp"

#include <string>

#include "battle/backto_troopers.hpp"
#include "battle/game_controller.hpp"
#include "battle/pause_btn.hpp"
#include "battle/playing_status.hpp"
#include "content/battle_cameras.hpp"
#include "content/battle_ground.hpp"
#include "content/pickups.hpp"
#include "content/pooler.hpp"
#include "content/powerup_hud.hpp"
#include "content/quick_guide.hpp"
#include "content/troopers.hpp"
#include "content/ui_kit.hpp"
#include "content/zones.hpp"
#include "platform/audio.hpp"
#include "platform/touch_controls.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"
#include "state/thumbstick_roles.hpp"

namespace vx {
namespace {

constexpr Color kPanel{0.05f, 0.07f, 0.12f, 0.92f};
constexpr Color kHudButton{0.12f, 0.16f, 0.24f, 0.85f};

// Counters, health bar and squad icons along the top left.
void build_status_bar(Object& canvas, GameController& controller) {
  World& w = canvas.world();
  ui::text(canvas, "HealthLbl", "Health", {0, 0}, {90, 26}, {60, 28}, 20).align = Text::Align::left;
  // No reference to the slider is stored in the controller, unlike the counters below, so code
  // that needs it has to reach it through the tree.
  Object& health = w.create("HealthSlider", &canvas);
  auto& slider = health.add<Slider>();
  slider.place({0, 0}, {240, 20}, {230, 28});

  ui::text(canvas, "DestroyLbl", "Destroyed", {0, 0}, {120, 26}, {75, 62}, 20).align =
      Text::Align::left;
  // The number is a text of its own, apart from its label, so it can be replaced whole without
  // touching the wording.
  controller.destroycount =
      Ref<Text>(ui::text(canvas, "DestroyCounter", "0", {0, 0}, {70, 26}, {170, 62}, 22));
  ui::text(canvas, "ActiveLbl", "Remaining", {0, 0}, {120, 26}, {255, 62}, 20).align =
      Text::Align::left;
  controller.activecount =
      Ref<Text>(ui::text(canvas, "ActiveCounter", "100", {0, 0}, {70, 26}, {345, 62}, 22));

  // Pointers to the controller's fields let one loop fill all three; the order ties step k to
  // Squadicon k + 1 and its frame.
  Ref<Image>* icons[3] = {&controller.Squadicon1, &controller.Squadicon2, &controller.Squadicon3};
  Ref<Image>* frames[3] = {&controller.Squadiconstatus1, &controller.Squadiconstatus2,
                           &controller.Squadiconstatus3};
  for (int k = 0; k < 3; ++k) {
    std::string n = std::to_string(k + 1);
    // Gives x = 45, 115 and 185. The frame shares its icon's place and is 64 wide against 56, so
    // it shows 4 units past the icon on each side.
    float x = 45 + 70 * static_cast<float>(k);
    *icons[k] = Ref<Image>(ui::image(canvas, "Squadicon" + n, "", {0, 0}, {56, 56}, {x, 118}));
    *frames[k] = Ref<Image>(
        ui::image(canvas, "Squadiconstatus" + n, "PlayerWaiting", {0, 0}, {64, 64}, {x, 118}));
  }
}

// Jump and roll, on the side of the shooting thumb.
Object& build_action_group(Object& canvas, const char* name, float anchor_x, float offset_x) {
  World& w = canvas.world();
  // Anchor 1 with offset -70 puts the buttons just inside the right edge, anchor 0 with 70 just
  // inside the left. Each side has its own group, so it can be switched on or off as a whole.
  Object& group = w.create(name, &canvas);
  // Stretched over the canvas so that the button anchors below are fractions of the full screen.
  group.add<Widget>().stretch();
  std::string side = name;
  Button& jump =
      ui::button(group, side + "JumpBtn", "Jump", {anchor_x, 0.55f}, {96, 64}, {offset_x, 0});
  jump.normal_color = kHudButton;
  // The target is the canvas, not the group, so the left and right buttons reach the same PowerUps
  // component.
  jump.bind(canvas, "PowerUps", "Jumping");
  Button& roll =
      ui::button(group, side + "RollBtn", "Roll", {anchor_x, 0.67f}, {96, 64}, {offset_x, 0});
  roll.normal_color = kHudButton;
  roll.bind(canvas, "PowerUps", "Rolling");
  return group;
}

// Hands both panels and the two result texts to the controller; nothing here opens or closes them.
// The popup's header is a field too, so the same panel can serve under another heading than the
// pause.
void build_popups(Object& canvas, GameController& controller) {
  Object& popup = ui::panel(canvas, "Popup", {0.5f, 0.5f}, {560, 300}, {}, kPanel);
  controller.headerpopup =
      Ref<Text>(ui::text(popup, "HeaderPopup", "Game Paused", {0.5f, 0.22f}, {520, 60}, {}, 40));
  Button& play = ui::button(popup, "PopupPlayBtn", "Play", {0.3f, 0.72f}, {200, 64});
  play.normal_color = {0.75f, 0.45f, 0.1f, 0.95f};
  // The handler sits on the button's own object, which is therefore also the target of the
  // binding.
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

// Splits the reference screen into two halves. The rectangles are x, y, width and height: the
// right one starts where the left one ends, so there is neither a gap nor an overlap between the
// sticks.
void build_touch_controls(Object& root) {
  Object& overlay = root.world().create("TouchControls", &root);
  auto& sticks = overlay.add<TouchControls>();
  sticks.add_stick(std::string(kLeftThumbStick), {0, 0, kReferenceWidth / 2, kReferenceHeight});
  sticks.add_stick(std::string(kRightThumbStick),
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
  // Looked up by name in the world, not made by this screen, so it has to exist before the screen
  // is built.
  controller.managescenes = ObjectRef(w.find("SceneController"));
  controller.GameWon = "won_jingle";
  controller.GameLose = "lost_jingle";
  controller.GameButton = "click";

  Object& effects = w.create("GameEffects", &root);
  controller.GameEffects = Ref<AudioSource>(effects.add<AudioSource>());
  w.create("SoundEffects", &root).add<AudioSource>();

  // This call also bakes the navigation grid, so solid scenery that agents must walk around
  // belongs inside it, not after it.
  build_battle_ground(root, controller);
  build_pickups(root);
  build_pooler(root);
  build_cameras(root, controller);
  build_zones(root, controller);
  build_touch_controls(root);

  Object& canvas = w.create("Canvas", &root);
  canvas.add<Widget>().stretch();
  build_status_bar(canvas, controller);
  build_power_up_hud(canvas);
  controller.ActionsRight = ObjectRef(build_action_group(canvas, "ActionsRight", 1, -70));
  controller.ActionsLeft = ObjectRef(build_action_group(canvas, "ActionsLeft", 0, 70));
  build_map_controls(canvas, controller);

  Button& pause = ui::button(canvas, "PauseBtn", "II", {0.5f, 0}, {70, 50}, {0, 34});
  pause.normal_color = kHudButton;
  pause.object().add<PauseBtn>();
  pause.bind(pause.object(), "PauseBtn", "PausingGame");

  // Added after the HUD so that the popups lie over it.
  build_popups(canvas, controller);
  controller.quickguide = ObjectRef(build_quick_guide(canvas));
  build_large_map(canvas, controller);
}

}  // namespace

// Only stores the build function; no object exists until it is run with a root.
Prefab game_screen() {
  Prefab p;
  p.name = "GameScreen";
  p.build = build;
  return p;
}

}  // namespace vx
