#pragma once
// Keeps a camera at a fixed offset from the trooper on the field, catching
// up with a smoothed lag. It sits on the far view camera and on the small
// map's camera; the battle controller attaches it to each new trooper. The
// camera's rotation is the designers' and is never changed here.

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace vx {

class CameraFollow : public Behaviour {
 public:
  // The trooper being followed.
  ObjectRef target;
  // Fraction of the remaining way covered per second of fixed steps.
  float smoothing = 1.75f;
  // Where the camera stands relative to the trooper when attached.
  float extraX = 0;
  float extraY = 1.3f;
  float extraZ = 1.5f;
  // Camera position minus trooper position, taken when attached.
  Vec3 offset{};

  const Operations& operations() const override;
  void fixed_update() override;

  // Takes the object tagged "Player" as the target and jumps to it, so a
  // replaced trooper is never reached by a slide from its predecessor.
  void AttachedToPlayer();
};

}  // namespace vx
