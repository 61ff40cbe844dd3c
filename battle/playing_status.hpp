#pragma once
// The battle popup's play control: resumes a paused battle, starts one that
// waits, and replays one that is over.

#include "platform/behaviour.hpp"

namespace vx {

class PlayingStatus : public Behaviour {
 public:
  const Operations& operations() const override;
  void StatusPlaying();
};

}  // namespace vx
