/*
 * Builds the main menu: a row of eight posed troopers before a fixed camera, with the title,
 * buttons and popup on a canvas over them. The MainController object is the target of the About,
 * Intro, Resume and New Game buttons, while Play carries its own GoToTroopers component. The
 * models are built before Play because references to them are stored in that component. Both
 * components also hold the same resume popup.
 */
#include "content/main_screen.hpp"

#include "content/art/figures.hpp"
#include "content/menu_figures.hpp"
#include "content/settings_panel.hpp"
#include "content/ui_kit.hpp"
#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"
#include "scenes/go_to_troopers.hpp"
#include "scenes/main_controller.hpp"

namespace vx {
namespace {

// A yaw of 180 faces the camera squarely, and each unit of x adds 6 degrees, so the row fans out
// evenly: 148.5 at x = -5.25 and 211.5 at x = 5.25.
Object& posing_trooper(Object& root, const char* name, int roster_index, float x, float z) {
  Object& model = root.world().create(name, &root);
  model.set_local_position({x, 0, z});
  model.set_local_rotation(Quat::yaw(180 + x * 6));
  model.add<Animator>();
  art::build_trooper_figure(model, roster_index);
  return model;
}

void build(Object& root) {
  World& w = root.world();
  root.tag = "Main";

  Object& cam = w.create("MenuCamera", &root);
  cam.set_local_position({0, 2.2f, -7.5f});
  cam.set_local_rotation(Quat::euler(8, 0, 0));
  cam.add<Camera>().background = {0.08f, 0.1f, 0.16f, 1};
  cam.add<AudioListener>();

  Object& floor = w.create("MenuFloor", &root);
  auto& floor_mesh = floor.add<MeshRenderer>();
  floor_mesh.mesh = MeshRenderer::Mesh::plane;
  floor_mesh.size = {24, 0.1f, 12};
  floor_mesh.material->color = {0.2f, 0.22f, 0.26f, 1};

  Object& menu = w.create("MainController", &root);
  auto& theme = menu.add<AudioSource>();
  theme.clip = "main_theme";
  theme.group = AudioGroup::music;
  theme.loop = true;
  auto& controller = menu.add<MainController>();
  controller.managescenes = ObjectRef(w.find("SceneController"));

  Object& canvas = w.create("MainCanvas", &root);
  canvas.add<Widget>().stretch();
  ui::title(canvas, "MainTitle", "VANTORIX");
  ui::text(canvas, "MainSubtitle", "Drovaks Battle", {0.5f, 0.23f}, {600, 40}, {}, 28);

  // The position in this list is also the roster index of the figure and the place in the field
  // list further down, so all three must keep the same order.
  const char* names[8] = {"Max1", "Max2", "Max3", "Max4", "Zoe1", "Zoe2", "Zoe3", "Zoe4"};
  ObjectRef models[8];
  for (int i = 0; i < 8; ++i) {
    // Eight places 1.5 apart from -5.25 to 5.25, centred on the camera. Odd ones stand 0.8 further
    // back, which staggers the row.
    float x = -5.25f + 1.5f * static_cast<float>(i);
    float z = (i % 2 == 0) ? 0.0f : 0.8f;
    models[i] = ObjectRef(posing_trooper(root, names[i], i, x, z));
  }

  Button& play = ui::button(canvas, "PlayBtn", "Play", {0.5f, 0.86f}, {260, 64});
  play.normal_color = {0.75f, 0.45f, 0.1f, 0.95f};
  play.object().add<AudioSource>().clip = "click_play";
  auto& go = play.object().add<GoToTroopers>();
  // Pointers to the component's fields, so that one loop can hand over the models by index.
  ObjectRef* fields[8] = {&go.Max1, &go.Max2, &go.Max3, &go.Max4,
                          &go.Zoe1, &go.Zoe2, &go.Zoe3, &go.Zoe4};
  for (int i = 0; i < 8; ++i) *fields[i] = models[i];
  play.bind(play.object(), "GoToTroopers", "PlayingGame");

  Button& about = ui::button(canvas, "AboutBtn", "About", {0.12f, 0.92f}, {180, 48});
  about.object().add<AudioSource>().clip = "click";
  about.bind(menu, "MainController", "LoadAuthor");
  Button& intro = ui::button(canvas, "IntroBtn", "Intro", {0.88f, 0.92f}, {180, 48});
  intro.bind(menu, "MainController", "LoadIntro");

  Text& loading = ui::text(canvas, "LoadingTxt", "Loading...", {0.5f, 0.5f}, {400, 60}, {}, 40);
  // Stored as an object, not as a Text, so the controller can switch the whole label on or off.
  controller.loadingtxt = ObjectRef(loading.object());

  Object& popup =
      ui::panel(canvas, "ResumePopup", {0.5f, 0.5f}, {560, 260}, {}, {0.05f, 0.07f, 0.12f, 0.92f});
  ui::text(popup, "ResumeQuestion", "Resume the battle you left?", {0.5f, 0.25f}, {520, 50}, {},
           28);
  Button& resume = ui::button(popup, "ResumeBtn", "Resume", {0.28f, 0.72f}, {200, 60});
  resume.bind(menu, "MainController", "ChangeToGame");
  Button& fresh = ui::button(popup, "NewGameBtn", "New Game", {0.72f, 0.72f}, {200, 60});
  fresh.bind(menu, "MainController", "ResetGame");
  // Both components must point to this one panel; its two answers go to the MainController,
  // whichever of them opens it.
  controller.popup = ObjectRef(popup);
  go.popup = ObjectRef(popup);

  build_menu_settings_control(canvas);
}

}  // namespace

Prefab main_screen() {
  Prefab p;
  p.name = "MainScreen";
  p.build = build;
  return p;
}

}  // namespace vx
