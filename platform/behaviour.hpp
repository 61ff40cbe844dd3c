#pragma once
// A behaviour is a component with hooks, called by the world in the frame
// order: created (when made or first activated), before its first frame,
// every fixed step, every frame, trigger entered, collision entered. A
// disabled behaviour, or one on an inactive object, gets no hooks; its
// operations can still be called, and its delayed calls and sequences go on.
//
// Each behaviour class lists its operations by name once. Names are part of
// the interface: delayed calls, controls and the simulator use them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component.hpp"
#include "platform/recycled_memory.hpp"
#include "platform/sequence.hpp"

namespace vx {

class Collider;
struct Collision;

class Operations {
 public:
  struct Entry {
    std::string name;
    std::function<void(Behaviour&)> call;
  };

  Operations() = default;
  template <class T>
  static Operations of(std::string class_name,
                       std::initializer_list<std::pair<const char*, void (T::*)()>> list) {
    Operations ops;
    ops.class_name_ = std::move(class_name);
    for (const auto& [name, member] : list) {
      auto fn = member;
      ops.entries_.push_back({name, [fn](Behaviour& b) { (static_cast<T&>(b).*fn)(); }});
    }
    return ops;
  }

  const std::string& class_name() const { return class_name_; }
  // Index of the named operation, or -1.
  int index_of(std::string_view name) const;
  const Entry& at(int index) const { return entries_[static_cast<std::size_t>(index)]; }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::string class_name_;
  std::vector<Entry> entries_;
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  virtual void created() {}
  virtual void start() {}
  // The engine calls these on every active behaviour, each step and each
  // frame; a class that has none is called once and then passed over, so an
  // override must not call the base's.
  virtual void fixed_update();
  virtual void update();
  virtual void trigger_entered(Collider& /*other*/) {}
  virtual void collision_entered(const Collision& /*collision*/) {}

  // The class's table of operations by name; empty unless overridden.
  virtual const Operations& operations() const;
  const std::string& class_name() const { return operations().class_name(); }

  // Runs the named operation now. False (and one log line) for a name the
  // class does not list.
  bool call(std::string_view operation);
  // Delayed call of one of the class's own operations after `seconds` of
  // scaled game time. These three log an error for a name the class does not
  // list (and do nothing), so that a misspelt name fails a test.
  void invoke(std::string_view operation, double seconds);
  // Drops the pending delayed calls of this behaviour (all, or by name).
  void cancel_invoke(std::string_view operation = {});
  bool is_invoking(std::string_view operation) const;

  // Starts a timed sequence; it runs until its first wait at once.
  void start_sequence(Sequence sequence);
  // Ends every sequence it runs, as if their object had gone.
  void stop_all_sequences();
  int running_sequences() const;

  bool awakened() const { return awakened_; }
  bool started() const { return started_; }
  // Enabled and on an object active in the hierarchy.
  bool active_and_enabled() const;

 private:
  friend class World;
  friend class Object;
  struct Running {
    std::uint64_t id;
    Sequence sequence;
  };
  Sequence::Handle find_sequence(std::uint64_t id) const;
  void finish_sequence(std::uint64_t id);

  bool awakened_ = false;
  bool started_ = false;
  bool registered_ = false;
  bool has_fixed_update_ = true;
  bool has_update_ = true;
  recycled::Vector<Running> sequences_;
};

// The first behaviour on `object` whose class is named `class_name`, or null.
// Lets a behaviour reach another by the name its operation table gives,
// without depending on its type.
Behaviour* find_behaviour(const Object& object, std::string_view class_name);

// Runs `operation` of the behaviour named `class_name` on `object`. False,
// quietly, when the object is null or carries no such behaviour.
bool call_behaviour(Object* object, std::string_view class_name, std::string_view operation);

}  // namespace vx
