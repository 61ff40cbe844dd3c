#pragma once
// The battle popup's leave control: leaves a finished battle, or stores an
// unfinished one so that it can be resumed.

#include "platform/behaviour.hpp"

namespace vx {

class BacktoTroopers : public Behaviour {
 public:
  const Operations& operations() const override;
  void GoingToTroopers();
};

}  // namespace vx
