#pragma once
// An animation controller: named bools and triggers and a playback speed.
// The renderer derives the pose from them; the game only sets parameters.

#include <map>
#include <string>
#include <string_view>

#include "platform/component.hpp"
#include "platform/recycled_memory.hpp"

namespace vx {

class Animator : public Component {
 public:
  float speed = 1;

  void set_bool(std::string_view name, bool value);
  bool get_bool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
  }
  // Fires a trigger: the renderer shows the pose it starts from the time of
  // firing on.
  void set_trigger(std::string_view name);
  // How often the trigger was fired in all; for poses and tests.
  int trigger_count(std::string_view name) const;
  // The last trigger fired and its time of firing, for poses such as die or jump.
  const std::string& last_trigger() const { return last_trigger_; }
  double last_trigger_time() const { return last_trigger_time_; }

 private:
  // Parameters come and go with their Drovak: their entries are recycled.
  template <class V>
  using Parameters =
      std::map<std::string, V, std::less<>, recycled::Allocator<std::pair<const std::string, V>>>;
  Parameters<bool> bools_;
  Parameters<int> trigger_counts_;
  std::string last_trigger_;
  double last_trigger_time_ = 0;
};

}  // namespace vx
