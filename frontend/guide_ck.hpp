#pragma once
// The guide toggle, on the pregame screen and on the quick guide: shows the
// guide setting and stores every change at once.

#include "platform/behaviour.hpp"

namespace vx {

class GuideCk : public Behaviour {
 public:
  void start() override;
  const Operations& operations() const override;
  void ChangeGuideCk();
};

}  // namespace vx
