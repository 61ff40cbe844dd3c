#pragma once
// The screen switcher. Each of the five screens is a template; opening one
// destroys the root of the shown screen (found by its screen tag) and makes a
// fresh copy of the next, so every screen starts from its template and from
// the record.

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/prefab.hpp"

namespace vx {

class SceneController : public Behaviour {
 public:
  Prefab mainscene;
  Prefab authorscence;
  Prefab introscence;
  Prefab pregamescence;
  Prefab gamescence;
  Vec3 objectposition{};

  const Operations& operations() const override;

  void MainScene();
  void PregameScene();
  void GameScene();
  void AuthorScene();
  void IntroScene();
  void CloseCurrentScene();

 private:
  void open(const char* screen, const Prefab& screen_template);
};

// The screen tag of a `currentscene` value, or null for any other value.
const char* screen_tag(std::string_view screen);

}  // namespace vx
