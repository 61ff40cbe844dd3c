#pragma once
// The main menu's play control: the posing troopers play "GoPlay"; then the
// squad selection opens, or, when a left battle can be resumed, the resume
// question is shown.

#include "platform/animator.hpp"
#include "platform/behaviour.hpp"
#include "platform/ref.hpp"

namespace vx {

class GoToTroopers : public Behaviour {
 public:
  ObjectRef popup;
  ObjectRef Max1, Max2, Max3, Max4, Zoe1, Zoe2, Zoe3, Zoe4;
  Ref<Animator> Max1anim, Max2anim, Max3anim, Max4anim;
  Ref<Animator> Zoe1anim, Zoe2anim, Zoe3anim, Zoe4anim;

  void start() override;
  const Operations& operations() const override;

  void PlayingGame();
  void ShowPopUp();
  void StopMainTheme();
  void ChangeToTroopers();
};

}  // namespace vx
