/*
 * Replaces the shown screen with a fresh copy of another one. The five screen methods all go
 * through open, which closes the old screen, records the new name in TheVariables::currentscene
 * and makes the copy. That shared name is the link to the shown screen: the next close turns it
 * into a tag and looks up the object to destroy.
 */
#include "scenes/scene_controller.hpp"

#include "platform/log.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"

namespace vx {

// Must know each name the screen methods pass to open; a screen without a tag here would not be
// closed.
const char* screen_tag(std::string_view screen) {
  if (screen == "main") return "Main";
  if (screen == "pregame") return "Pregame";
  if (screen == "game") return "Game";
  if (screen == "intro") return "Intro";
  if (screen == "author") return "Author";
  return nullptr;
}

const Operations& SceneController::operations() const {
  static const Operations ops = Operations::of<SceneController>(
      "SceneController", {{"MainScene", &SceneController::MainScene},
                          {"PregameScene", &SceneController::PregameScene},
                          {"GameScene", &SceneController::GameScene},
                          {"AuthorScene", &SceneController::AuthorScene},
                          {"IntroScene", &SceneController::IntroScene},
                          {"CloseCurrentScene", &SceneController::CloseCurrentScene}});
  return ops;
}

void SceneController::MainScene() { open("main", mainscene); }
void SceneController::PregameScene() { open("pregame", pregamescence); }
void SceneController::GameScene() { open("game", gamescence); }
void SceneController::AuthorScene() { open("author", authorscence); }
void SceneController::IntroScene() { open("intro", introscence); }

void SceneController::CloseCurrentScene() {
  const char* tag = screen_tag(TheVariables::currentscene);
  if (tag == nullptr) return;
  if (Object* shown = world().find_with_tag(tag)) world().destroy(*shown);
}

void SceneController::open(const char* screen, const Prefab& screen_template) {
  // Has to run before currentscene changes, or it would look for the tag of the screen about to
  // open.
  CloseCurrentScene();
  TheVariables::currentscene = screen;
  if (!screen_template) {
    log::error(std::string("no template for the screen ") + screen);
    return;
  }
  world().instantiate(screen_template, objectposition, object().rotation());
  world().report("screen", screen);
}

}  // namespace vx
