/*
 * Talks to the battle controller through the shared livecamera: 1 (far) and 2 (close) name the
 * live view, 11 and 22 request them. The controller's update turns a request into the live value.
 */
#include "battle/change_camera.hpp"

#include "state/the_variables.hpp"

namespace vx {

const Operations& ChangeCamera::operations() const {
  static const Operations ops =
      Operations::of<ChangeCamera>("ChangeCamera", {{"swapcamera", &ChangeCamera::swapcamera}});
  return ops;
}

void ChangeCamera::start() { show(TheVariables::livecamera == 1 ? "CloseUp" : "FarOut"); }

void ChangeCamera::swapcamera() {
  if (TheVariables::livecamera == 1) {
    TheVariables::livecamera = 22;
    show("FarOut");
  } else {
    TheVariables::livecamera = 11;
    show("CloseUp");
  }
}

void ChangeCamera::show(const char* sprite) {
  if (Image* eye = eyeimage.get()) eye->sprite = sprite;
}

}  // namespace vx
