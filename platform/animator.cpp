/*
 * Stores the parameters by name and stamps each trigger with the scaled game time. An entry is
 * made at the first set; reads never add one.
 */
#include "platform/animator.hpp"

#include "platform/object.hpp"
#include "platform/world.hpp"

namespace vx {

void Animator::set_bool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  // Builds the key string only for a new name; the lookup itself works on the view.
  if (it == bools_.end()) it = bools_.emplace(std::string(name), false).first;
  it->second = value;
}

void Animator::set_trigger(std::string_view name) {
  auto it = trigger_counts_.find(name);
  if (it == trigger_counts_.end()) it = trigger_counts_.emplace(std::string(name), 0).first;
  ++it->second;
  last_trigger_.assign(name.data(), name.size());
  last_trigger_time_ = world().time().time;
}

int Animator::trigger_count(std::string_view name) const {
  auto it = trigger_counts_.find(name);
  return it == trigger_counts_.end() ? 0 : it->second;
}

}  // namespace vx
