#include "platform/animator.hpp"

#include "platform/object.hpp"
#include "platform/world.hpp"

namespace vx {

void Animator::set_trigger(std::string_view name) {
  std::string key(name);
  ++trigger_counts_[key];
  last_trigger_ = key;
  last_trigger_time_ = world().time().time;
}

int Animator::trigger_count(std::string_view name) const {
  auto it = trigger_counts_.find(name);
  return it == trigger_counts_.end() ? 0 : it->second;
}

}  // namespace vx
