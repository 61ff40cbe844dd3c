/*
 * Runs operations by name and keeps the sequences a behaviour has started. Names are resolved to
 * table indexes at once, and delayed calls are handed to the world by index. A sequence gets an id
 * from the world; each wait passes owner and id back to the world, and find_sequence() turns an id
 * into a handle again, or an empty one if that sequence is gone. finish_sequence() removes it by
 * the same id.
 */
#include "platform/behaviour.hpp"

#include <algorithm>

#include "platform/log.hpp"
#include "platform/object.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

// Operation names are text written in code and content; a misspelt one must
// be loud (tests fail on these lines), never a silent no-op.
void report_unknown_operation(const Behaviour& b, std::string_view what,
                              std::string_view operation) {
  log::error(std::string(what) + " of unknown operation " + std::string(operation) + " on " +
             b.class_name() + " of " + b.object().name);
}

}  // namespace

// Searches in table order, so with repeated names the first entry wins.
int Operations::index_of(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<int>(i);
  return -1;
}

Behaviour::~Behaviour() = default;

// Reached only by a class without its own hook: no frame needs to call it.
void Behaviour::fixed_update() { has_fixed_update_ = false; }
void Behaviour::update() { has_update_ = false; }

const Operations& Behaviour::operations() const {
  static const Operations none;
  return none;
}

bool Behaviour::active_and_enabled() const { return enabled && object().active_in_hierarchy(); }

bool Behaviour::call(std::string_view operation) {
  int index = operations().index_of(operation);
  if (index < 0) {
    log::error("no operation " + std::string(operation) + " on " + class_name() + " of " +
               object().name);
    return false;
  }
  operations().at(index).call(*this);
  return true;
}

void Behaviour::invoke(std::string_view operation, double seconds) {
  int index = operations().index_of(operation);
  if (index < 0) {
    report_unknown_operation(*this, "delayed call", operation);
    return;
  }
  world().schedule_call(*this, index, seconds);
}

void Behaviour::cancel_invoke(std::string_view operation) {
  if (operation.empty()) {
    // No operation has index -1, so it stands for all of them.
    world().cancel_calls(*this, -1);
    return;
  }
  int index = operations().index_of(operation);
  if (index < 0) {
    report_unknown_operation(*this, "cancel", operation);
    return;
  }
  world().cancel_calls(*this, index);
}

bool Behaviour::is_invoking(std::string_view operation) const {
  int index = operations().index_of(operation);
  if (index < 0) {
    report_unknown_operation(*this, "query", operation);
    return false;
  }
  return world().has_call(*this, index);
}

void Behaviour::start_sequence(Sequence sequence) {
  Sequence::Handle handle = sequence.handle();
  if (!handle) return;
  std::uint64_t id = world().next_sequence_id();
  // Both are set before the resume, because the body may reach a wait at once and the wait reads
  // them.
  handle.promise().owner = this;
  handle.promise().sequence_id = id;
  sequences_.push_back({id, std::move(sequence)});
  handle.resume();
  // Removed by id rather than by position, since the body may have changed the list while it ran.
  if (handle.done()) finish_sequence(id);
}

// Waits already scheduled keep ids that find_sequence() no longer finds.
void Behaviour::stop_all_sequences() { sequences_.clear(); }

int Behaviour::running_sequences() const { return static_cast<int>(sequences_.size()); }

Sequence::Handle Behaviour::find_sequence(std::uint64_t id) const {
  for (const auto& running : sequences_)
    if (running.id == id) return running.sequence.handle();
  return {};
}

void Behaviour::finish_sequence(std::uint64_t id) {
  auto it = std::find_if(sequences_.begin(), sequences_.end(),
                         [id](const Running& r) { return r.id == id; });
  if (it != sequences_.end()) sequences_.erase(it);
}

Behaviour* find_behaviour(const Object& object, std::string_view class_name) {
  // A class without a table of operations has an empty name, so no other name finds it.
  for (const auto& c : object.components())
    if (Behaviour* b = c->as_behaviour(); b != nullptr && b->class_name() == class_name) return b;
  return nullptr;
}

bool call_behaviour(Object* object, std::string_view class_name, std::string_view operation) {
  if (object == nullptr) return false;
  Behaviour* b = find_behaviour(*object, class_name);
  // An unknown operation also gives false, but call() logs it.
  return b != nullptr && b->call(operation);
}

// Needs a sequence started by start_sequence(), which fills in the owner; the final false asks for
// a wait in seconds rather than for the next frame.
void schedule_sequence_wait(Sequence::Handle handle, double seconds) {
  Behaviour* owner = handle.promise().owner;
  owner->world().schedule_sequence(*owner, handle.promise().sequence_id, seconds, false);
}

void schedule_sequence_next_frame(Sequence::Handle handle) {
  Behaviour* owner = handle.promise().owner;
  owner->world().schedule_sequence(*owner, handle.promise().sequence_id, 0, true);
}

}  // namespace vx
