/*
 * Builds the intro as a small staged scene: three troopers walk towards two Drovaks that fire at
 * them, under a fixed camera, with story and title texts on top. The order of building follows the
 * references: walkers before the Drovaks that target them, texts before the IntroController that
 * holds them, and that controller before the skip button bound to it.
 */
#include "content/intro_screen.hpp"

#include "content/art/figures.hpp"
#include "content/menu_figures.hpp"
#include "content/pooler.hpp"
#include "content/ui_kit.hpp"
#include "frontend/intro_controller.hpp"
#include "frontend/intro_marine.hpp"
#include "platform/animator.hpp"
#include "platform/audio.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

void build(Object& root) {
  World& w = root.world();
  root.tag = "Intro";

  Object& cam = w.create("IntroCamera", &root);
  cam.set_local_position({0, 3, -10});
  cam.set_local_rotation(Quat::euler(10, 0, 0));
  cam.add<Camera>().background = {0.05f, 0.05f, 0.08f, 1};
  cam.add<AudioListener>();

  Object& ground = w.create("IntroGround", &root);
  auto& mesh = ground.add<MeshRenderer>();
  mesh.mesh = MeshRenderer::Mesh::plane;
  mesh.size = {40, 0.1f, 40};
  mesh.material->color = {0.25f, 0.22f, 0.2f, 1};

  build_pooler(root);
  ObjectRef walkers[3];
  for (int i = 0; i < 3; ++i) {
    Object& walker = w.create("IntroWalker" + std::to_string(i + 1), &root);
    // Walkers start at x = -3, 0 and 3 and z = -4, -5 and -6, in a slanted line between the camera
    // at z = -10 and the Drovaks at z = 8.
    walker.set_local_position(
        {-3.0f + 3.0f * static_cast<float>(i), 0, -4.0f - static_cast<float>(i)});
    // Takes roster entries 0, 3 and 6, so the three figures come from different places in the
    // roster.
    art::build_trooper_figure(walker, i * 3);
    // Speeds are 0.6, 0.7 and 0.8: the further back a walker starts, the faster it goes.
    walker.add<IntroWalking>().speed = 0.6f + 0.1f * static_cast<float>(i);
    walkers[i] = ObjectRef(walker);
  }

  // Two Drovaks ahead of the walkers fire at them.
  for (int i = 0; i < 2; ++i) {
    Object& drovak = w.create("IntroDrovak" + std::to_string(i + 1), &root);
    drovak.set_local_position({-4.0f + 8.0f * static_cast<float>(i), 0, 8});
    drovak.set_local_rotation(Quat::yaw(180));
    drovak.add<Animator>();
    drovak.add<AudioSource>().clip = "drovak_shot";
    art::DrovakFigure figure = art::build_drovak_figure(drovak, 1);
    auto& marine = drovak.add<IntroMarine>();
    // The two get different values, 1.5 and 2.5, which keeps them from firing in step.
    marine.firerate = 1.5f + static_cast<float>(i);
    marine.gunPosition = ObjectRef(figure.muzzle);
    // Picks walkers 0 and 2, so each Drovak aims at the outer walker on its own side and the
    // middle one is nobody's target.
    marine.player = walkers[i * 2];
  }

  Object& canvas = w.create("IntroCanvas", &root);
  canvas.add<Widget>().stretch();
  Text& story = ui::text(canvas, "StoryTxt", "", {0.5f, 0.8f}, {1100, 60}, {}, 28);
  Text& title = ui::text(canvas, "IntroTitle", "", {0.5f, 0.4f}, {900, 90}, {}, 72);
  Text& subtitle = ui::text(canvas, "IntroSubtitle", "", {0.5f, 0.52f}, {900, 50}, {}, 32);

  Object& director = w.create("IntroController", &root);
  auto& music = director.add<AudioSource>();
  music.clip = "intro_music";
  music.group = AudioGroup::music;
  music.loop = true;
  auto& intro = director.add<IntroController>();
  intro.storytxt = Ref<Text>(story);
  intro.titletxt = Ref<Text>(title);
  intro.titletxt2 = Ref<Text>(subtitle);
  intro.managescenes = ObjectRef(w.find("SceneController"));

  Button& skip = ui::button(canvas, "MainBtn", "Skip", {0.92f, 0.08f}, {150, 48});
  skip.object().add<AudioSource>().clip = "click";
  skip.bind(director, "IntroController", "LoadMain");
}

}  // namespace

Prefab intro_screen() {
  Prefab p;
  p.name = "IntroScreen";
  p.build = build;
  return p;
}

}  // namespace vx
