/*
 * Builds a pared-down battle screen in code and gives tests direct handles on its parts.
 * Constructing BattleRig resets the static TheVariables and creates the scene switcher; open()
 * then instantiates a prefab whose callback, build(), creates the objects, fills the controller's
 * fields and stores raw pointers to the parts in the rig. After that a test advances time with
 * frame() or run() and reads results from those pointers and from TheVariables. Since TheVariables
 * is shared by the whole process, constructing a second rig wipes the state the first one was
 * using.
 */
#pragma once
// The smallest battle screen the controller runs in: its popup, leaving
// panel, guide overlay, maps, counters, won texts, action groups, sounds,
// the far camera, the touch overlay, squad icons, a start zone, a screen
// switcher whose main menu is a bare tagged object, and eight plain
// troopers (tag "Player", a controller and a close camera).

#include <string>

#include "battle/backto_troopers.hpp"
#include "battle/game_controller.hpp"
#include "battle/pause_btn.hpp"
#include "battle/playing_status.hpp"
#include "frontend/guide_control.hpp"
#include "platform/audio.hpp"
#include "platform/render.hpp"
#include "platform/touch_controls.hpp"
#include "platform/world.hpp"
#include "scenes/scene_controller.hpp"
#include "state/the_variables.hpp"
#include "trooper/player_controller.hpp"

namespace vx::test {

inline constexpr double kBattleFrame = 1.0 / 60.0;

// The index only makes the name, so 0 gives "Trooper0"; the callback builds the same object for
// each one. The close camera is a child of the trooper and carries its own tag, "cameraplayer",
// which is how tests find it.
inline Prefab plain_trooper(int index) {
  return Prefab{"Trooper" + std::to_string(index),
                [](Object& root) {
                  World& w = root.world();
                  root.tag = "Player";
                  root.add<AudioSource>();
                  Object& eye = w.create("CloseCamera", &root);
                  eye.tag = "cameraplayer";
                  eye.add<Camera>();
                  eye.add<AudioListener>();
                  eye.add<SceneryFader>();
                  root.add<PlayerController>().playercam = Ref<Camera>(eye.get<Camera>());
                },
                {},
                {}};
}

// The part pointers are null until open() has run, and the rig never deletes what they point to.
// They refer to objects in this rig's own world, so a copied rig would still point into the first
// one.
struct BattleRig {
  World world{9};
  GameController* controller = nullptr;
  AudioSource* music = nullptr;
  AudioSource* effects = nullptr;
  Object* screen = nullptr;
  Object* popup = nullptr;
  Text* header = nullptr;
  Object* popup3 = nullptr;
  Object* guide = nullptr;
  Object* map = nullptr;
  Object* shell = nullptr;
  Object* far = nullptr;
  Object* actions_right = nullptr;
  Object* actions_left = nullptr;
  Text* destroyed = nullptr;
  Text* remaining = nullptr;
  Text* title = nullptr;
  Text* won = nullptr;
  Image* frames[3] = {};
  Image* portraits[3] = {};
  TouchControls* overlay = nullptr;
  PauseBtn* pause_button = nullptr;
  PlayingStatus* play_control = nullptr;
  BacktoTroopers* leave_control = nullptr;
  GuideControl* guide_control = nullptr;

  BattleRig() {
    // The reset has to come before the assignments below, which it would otherwise undo. It also
    // drops whatever an earlier test left in the static values.
    reset_the_variables();
    TheVariables::guide = 0;
    TheVariables::squad = {0, 1, 2};
    TheVariables::squadstatus = {1, 1, 1};
    TheVariables::currentscene = "game";
    // The switcher must exist before open(), because build() looks it up by name to fill
    // managescenes.
    Object& switcher = world.create("SceneController");
    switcher.add<SceneController>().mainscene =
        Prefab{"MainScreen", [](Object& root) { root.tag = "Main"; }, {}, {}};
  }

  // Makes the screen; `with_sticks` false leaves the overlay without sticks.
  void open(bool with_overlay = true, bool with_sticks = true) {
    // The callback captures this rig, so build() writes straight into its members while the prefab
    // is being instantiated.
    Prefab p{
        "GameScreen",
        [this, with_overlay, with_sticks](Object& root) { build(root, with_overlay, with_sticks); },
        {},
        {}};
    screen = &world.instantiate(p);
  }

  void frame(int count = 1) {
    for (int i = 0; i < count; ++i) world.step(kBattleFrame);
  }
  // Rounds to the nearest whole frame: 0.25 s gives 15.5, cut to 15 frames. A time under half a
  // frame runs none.
  void run(double seconds) { frame(static_cast<int>(seconds * 60 + 0.5)); }

  // Looked up on each call rather than stored, because a trooper that falls is replaced by a
  // different object. Null while none has entered.
  Object* player() const { return world.find_with_tag("Player"); }

 private:
  Text& text(Object& parent, const char* name) { return world.create(name, &parent).add<Text>(); }

  void build(Object& root, bool with_overlay, bool with_sticks) {
    root.tag = "Game";
    // Without the overlay the member stays null; with it but without sticks, the controller meets
    // an overlay that has none to offer.
    if (with_overlay) {
      overlay = &world.create("TouchControls", &root).add<TouchControls>();
      if (with_sticks) {
        // The two areas lie side by side, the left one from x 0 to 640 and the right one from 640
        // to 1280.
        overlay->add_stick("LeftThumbStick", {0, 0, 640, 720});
        overlay->add_stick("RightThumbStick", {640, 0, 640, 720});
      }
    }
    Object& brain = world.create("GameController", &root);
    // This source sits on the controller's own object and, unlike the effects source below, is not
    // assigned to any of its fields.
    music = &brain.add<AudioSource>();
    auto& c = brain.add<GameController>();
    controller = &c;
    for (int i = 0; i < 8; ++i) c.troopers.push_back(plain_trooper(i));
    c.managescenes = ObjectRef(world.find("SceneController"));
    c.GameWon = "won";
    c.GameLose = "lost";
    c.GameButton = "click";
    effects = &world.create("GameEffects", &root).add<AudioSource>();
    c.GameEffects = Ref<AudioSource>(effects);
    popup = &world.create("Popup", &root);
    header = &text(*popup, "HeaderPopup");
    c.popup = ObjectRef(popup);
    c.headerpopup = Ref<Text>(header);
    play_control = &world.create("PlayBtn", popup).add<PlayingStatus>();
    leave_control = &world.create("LeaveBtn", popup).add<BacktoTroopers>();
    popup3 = &world.create("LeavingPanel", &root);
    c.popup3 = ObjectRef(popup3);
    guide = &world.create("QuickGuide", &root);
    guide_control = &guide->add<GuideControl>();
    c.quickguide = ObjectRef(guide);
    map = &world.create("MapCamera", &root);
    map->add<Camera>();
    c.mapcamera = ObjectRef(map);
    shell = &world.create("MapCameraShell", &root);
    c.mapcamerashell = ObjectRef(shell);
    Object& large = world.create("LargeMap", &root);
    // Starts hidden, so a test can see the controller show it. The reference is handed over
    // directly and does not depend on a lookup by name.
    large.set_active(false);
    c.largemap = ObjectRef(large);
    far = &world.create("FarCamera", &root);
    far->add<Camera>();
    far->add<AudioListener>();
    far->add<SceneryFader>();
    c.camera = ObjectRef(far);
    destroyed = &text(root, "DestroyCounter");
    remaining = &text(root, "ActiveCounter");
    title = &text(root, "TitleTxt");
    won = &text(root, "WonGameTxt");
    c.destroycount = Ref<Text>(destroyed);
    c.activecount = Ref<Text>(remaining);
    c.titletxt = Ref<Text>(title);
    c.wongametxt = Ref<Text>(won);
    actions_right = &world.create("ActionsRight", &root);
    actions_left = &world.create("ActionsLeft", &root);
    c.ActionsRight = ObjectRef(actions_right);
    c.ActionsLeft = ObjectRef(actions_left);
    // Arrays of field addresses let one loop fill the numbered fields: k = 0 fills Squadicon1 and
    // Squadiconstatus1 and names the objects to match.
    Ref<Image>* icon_fields[3] = {&c.Squadicon1, &c.Squadicon2, &c.Squadicon3};
    Ref<Image>* frame_fields[3] = {&c.Squadiconstatus1, &c.Squadiconstatus2, &c.Squadiconstatus3};
    for (int k = 0; k < 3; ++k) {
      portraits[k] = &world.create("Squadicon" + std::to_string(k + 1), &root).add<Image>();
      frames[k] = &world.create("Squadiconstatus" + std::to_string(k + 1), &root).add<Image>();
      *icon_fields[k] = Ref<Image>(portraits[k]);
      *frame_fields[k] = Ref<Image>(frames[k]);
    }
    Object& zone = world.create("StartZone", &root);
    c.startzone = ObjectRef(zone);
    pause_button = &world.create("PauseBtn", &root).add<PauseBtn>();
  }
};

}  // namespace vx::test
