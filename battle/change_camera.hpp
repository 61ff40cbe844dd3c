#pragma once
// The camera-swap button: asks the battle controller for the other view and
// shows on its eye icon the view that the next press leads to ("CloseUp"
// while the far view is live, "FarOut" otherwise).

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"
#include "platform/ui.hpp"

namespace vx {

class ChangeCamera : public Behaviour {
 public:
  // The button's eye icon.
  Ref<Image> eyeimage;

  const Operations& operations() const override;
  void start() override;

  // From the far view requests the close one; from the close view, or with
  // a request still pending, requests the far one.
  void swapcamera();

 private:
  void show(const char* sprite);
};

}  // namespace vx
