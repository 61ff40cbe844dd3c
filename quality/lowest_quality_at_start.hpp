#pragma once
// Gives the three lowest quality levels their detail limits and starts at
// the lowest level, from which the frame-rate watcher climbs; a level the
// player fixed for the run stays.

#include "platform/behaviour.hpp"

namespace vx {

class Lowest_Quality_At_Start : public Behaviour {
 public:
  // Runs when the behaviour's object first becomes active.
  void created() override;
};

}  // namespace vx
