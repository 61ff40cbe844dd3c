#include "platform/world.hpp"

#include <algorithm>

#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/navigation.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"

namespace vx {
namespace {

// Due times are sums of frame times; this keeps a 2.5 s wait at 60 frames a
// second from slipping a frame through rounding.
constexpr double kTimeEpsilon = 1e-7;

class NullStore : public Store {
 public:
  bool has(const std::string&) const override { return false; }
  int get_int(const std::string&) const override { return 0; }
  float get_float(const std::string&) const override { return 0; }
  std::string get_string(const std::string&) const override { return {}; }
  void set_int(const std::string&, int) override {}
  void set_float(const std::string&, float) override {}
  void set_string(const std::string&, const std::string&) override {}
  void delete_all() override {}
  std::vector<std::string> keys() const override { return {}; }
  StoreType type_of(const std::string&) const override { return StoreType::none; }
};

}  // namespace

bool world_alive(const World* world, ObjectId id) { return world != nullptr && world->alive(id); }

World::World(std::uint64_t seed)
    : random_(seed),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      navigation_(std::make_unique<Navigation>(*this)),
      ui_(std::make_unique<UiSystem>(*this)) {
  scheduled_.reserve(256);
  due_scratch_.reserve(256);
}

World::~World() {
  destroy_all_now();
  ui_.reset();
  navigation_.reset();
  physics_.reset();
}

Store& World::store() {
  static NullStore null_store;
  return store_ != nullptr ? *store_ : null_store;
}

void World::open_address(const std::string& address) {
  if (address.empty()) return;
  if (address_opener) {
    address_opener(address);
  } else {
    log::info("open address: " + address);
  }
}

// --- Objects ---------------------------------------------------------------

Object& World::make_object(std::string name, Object* parent) {
  std::uint32_t index;
  if (!free_slots_.empty()) {
    index = free_slots_.back();
    free_slots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& slot = slots_[index];
  slot.object = std::make_unique<Object>(*this, ObjectId{index, slot.generation}, std::move(name));
  Object& object = *slot.object;
  order_.push_back(&object);
  if (parent != nullptr) object.set_parent(parent);
  return object;
}

Object& World::create(std::string name, Object* parent) {
  return make_object(std::move(name), parent);
}

Object& World::instantiate(const Prefab& prefab, Object* parent) {
  return instantiate(prefab, prefab.position, prefab.rotation, parent);
}

Object& World::instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Object* parent) {
  begin_build();
  Object& root = make_object(prefab.name, parent);
  root.set_position(position);
  root.set_rotation(rotation);
  if (prefab.build) prefab.build(root);
  end_build();
  return root;
}

void World::end_build() {
  if (--building_depth_ > 0) return;
  // Creation hooks run once the whole copy exists, in the order the
  // behaviours were added; hooks may make further copies, whose batches
  // are taken one level deeper. Every level keeps its room, so making a
  // copy allocates nothing here once warm.
  if (awakening_depth_ == awaken_batches_.size()) awaken_batches_.emplace_back();
  std::vector<Behaviour*>& batch = awaken_batches_[awakening_depth_];
  batch.clear();
  batch.swap(to_awaken_);
  ++awakening_depth_;
  for (std::size_t i = 0; i < batch.size(); ++i) {
    Behaviour* b = batch[i];
    if (!b->awakened_ && !b->object().destroy_pending() && b->object().active_in_hierarchy())
      awaken(*b);
  }
  --awakening_depth_;
}

void World::register_behaviour(Behaviour& behaviour) {
  behaviour.registered_ = true;
  starting_.push_back(&behaviour);
  updating_.push_back(&behaviour);
  fixed_updating_.push_back(&behaviour);
  if (building()) {
    to_awaken_.push_back(&behaviour);
  } else if (behaviour.object().active_in_hierarchy()) {
    awaken(behaviour);
  }
}

void World::awaken(Behaviour& behaviour) {
  if (behaviour.awakened_) return;
  if (building()) {
    // Activated while a copy is being built: wait for the copy to be whole.
    to_awaken_.push_back(&behaviour);
    return;
  }
  behaviour.awakened_ = true;
  behaviour.created();
}

void World::destroy(Object& object) {
  if (object.destroy_pending_) return;
  mark_for_destruction(object);
  pending_destroy_.push_back(&object);
  if (!in_frame_ && !flushing_) flush_destroyed();
}

void World::mark_for_destruction(Object& object) {
  if (object.destroy_pending_) return;
  object.destroy_pending_ = true;
  for (Object* child : object.children_) mark_for_destruction(*child);
}

void World::destroy(Object& object, double seconds) {
  Scheduled entry;
  entry.kind = Scheduled::Kind::destroy;
  entry.owner = object.id();
  entry.due = time_.time + seconds;
  entry.min_frame = time_.frame;
  push_scheduled(entry);
}

Object* World::get(ObjectId id) const {
  if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  if (slot.generation != id.generation || !slot.object) return nullptr;
  return slot.object.get();
}

Object* World::find(std::string_view name) const {
  for (Object* o : order_)
    if (o->name == name && !o->destroy_pending_ && o->active_in_hierarchy()) return o;
  return nullptr;
}

Object* World::find_with_tag(std::string_view tag) const {
  for (Object* o : order_)
    if (o->tag == tag && !o->destroy_pending_ && o->active_in_hierarchy()) return o;
  return nullptr;
}

std::vector<Object*> World::find_all_with_tag(std::string_view tag) const {
  std::vector<Object*> found;
  for (Object* o : order_)
    if (o->tag == tag && !o->destroy_pending_ && o->active_in_hierarchy()) found.push_back(o);
  return found;
}

void World::flush_destroyed() {
  if (pending_destroy_.empty() || flushing_) return;
  flushing_ = true;
  // The lists are the world's own and keep their room, so removing objects
  // during play allocates nothing once warm.
  std::vector<Object*>& roots = flushing_roots_;
  roots.clear();
  roots.swap(pending_destroy_);
  for (std::vector<Behaviour*>* list : {&starting_, &updating_, &fixed_updating_, &to_awaken_})
    list->erase(std::remove_if(list->begin(), list->end(),
                               [](Behaviour* b) { return b->object().destroy_pending(); }),
                list->end());
  order_.erase(
      std::remove_if(order_.begin(), order_.end(), [](Object* o) { return o->destroy_pending(); }),
      order_.end());
  // A root below another destroyed root goes with it; drop such roots
  // before anything is freed, so no freed object is looked at again.
  roots.erase(std::remove_if(roots.begin(), roots.end(),
                             [](Object* r) {
                               for (Object* p = r->parent_; p != nullptr; p = p->parent_)
                                 if (p->destroy_pending_) return true;
                               return false;
                             }),
              roots.end());
  for (Object* root : roots) {
    if (Object* parent = root->parent_; parent != nullptr && !parent->destroy_pending_) {
      auto& siblings = parent->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), root), siblings.end());
      root->parent_ = nullptr;
    }
    // Children first, so nothing points at a freed parent.
    std::vector<Object*>& post = flushing_order_;
    std::vector<Object*>& stack = flushing_stack_;
    post.clear();
    stack.assign(1, root);
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      post.push_back(o);
      for (Object* child : o->children_) stack.push_back(child);
    }
    for (auto it = post.rbegin(); it != post.rend(); ++it) {
      Object* o = *it;
      Slot& slot = slots_[o->id_.index];
      std::unique_ptr<Object> doomed = std::move(slot.object);
      ++slot.generation;
      if (slot.generation == 0) slot.generation = 1;
      free_slots_.push_back(o->id_.index);
      doomed.reset();
    }
  }
  flushing_ = false;
}

void World::destroy_all_now() {
  // Mark everything first, then remove it in one pass.
  bool was_in_frame = in_frame_;
  in_frame_ = true;
  std::vector<Object*> roots;
  for (Object* o : order_)
    if (o->parent_ == nullptr) roots.push_back(o);
  for (Object* o : roots) destroy(*o);
  in_frame_ = false;
  flush_destroyed();
  in_frame_ = was_in_frame;
  scheduled_.clear();
}

// --- Scenes ----------------------------------------------------------------

void World::register_scene(std::string name, SceneBuilder builder) {
  scenes_[std::move(name)] = std::move(builder);
}

void World::load_scene(std::string_view name) {
  if (scenes_.find(name) == scenes_.end()) {
    log::error("no engine scene named " + std::string(name));
    return;
  }
  pending_scene_ = std::string(name);
  if (!in_frame_) build_scene(pending_scene_);
}

void World::build_scene(const std::string& name) {
  std::string scene = name;
  pending_scene_.clear();
  destroy_all_now();
  scene_name_ = scene;
  report("scene", scene);
  begin_build();
  scenes_.find(scene)->second(*this);
  end_build();
}

// --- Time and the frame ------------------------------------------------------

void World::set_time_scale(float scale) { time_.time_scale = scale < 0 ? 0 : scale; }

void World::step(double real_seconds, double wall_seconds) {
  in_frame_ = true;
  ++time_.frame;
  double scaled = real_seconds * time_.time_scale;
  time_.unscaled_delta = static_cast<float>(real_seconds);
  time_.wall_delta = static_cast<float>(wall_seconds);
  time_.unscaled_time += real_seconds;
  time_.delta = static_cast<float>(scaled);
  time_.time += scaled;

  ui_->deliver_input();
  run_starts();
  frame_part_done();
  fixed_accumulator_ += scaled;
  run_fixed_steps();
  run_updates();
  navigation_->step(time_.delta);
  frame_part_done();
  run_due();
  frame_part_done();
  flush_destroyed();
  input_.end_frame();
  in_frame_ = false;
  if (!pending_scene_.empty()) build_scene(pending_scene_);
  fade_scenery();
}

void World::fade_scenery() {
  // Last, so that the fade follows the camera and the trooper to where this
  // frame left them; the fade is a tint only and no hook reads it.
  for (SceneryFader* fader : faders_)
    if (fader->enabled && fader->object().active_in_hierarchy()) fader->apply();
}

void World::add_fader(SceneryFader& fader) { faders_.push_back(&fader); }

void World::remove_fader(SceneryFader& fader) {
  faders_.erase(std::remove(faders_.begin(), faders_.end(), &fader), faders_.end());
}

namespace {

// A renderer keeps its place in each list it is in, so that it leaves in
// one move: the last one takes the leaving one's place. Pooled shots and
// blasts come and go all battle long.
using RendererSlot = std::size_t MeshRenderer::*;

void join(std::vector<MeshRenderer*>& list, MeshRenderer& renderer, RendererSlot slot) {
  renderer.*slot = list.size();
  list.push_back(&renderer);
}

void leave(std::vector<MeshRenderer*>& list, MeshRenderer& renderer, RendererSlot slot) {
  MeshRenderer* last = list.back();
  list[renderer.*slot] = last;
  last->*slot = renderer.*slot;
  list.pop_back();
}

}  // namespace

void World::add_renderer(MeshRenderer& renderer) {
  join(renderers_, renderer, &MeshRenderer::world_slot_);
}

void World::remove_renderer(MeshRenderer& renderer) {
  leave(renderers_, renderer, &MeshRenderer::world_slot_);
}

void World::add_fadeable(MeshRenderer& renderer) {
  join(fadeable_, renderer, &MeshRenderer::fadeable_slot_);
}

void World::remove_fadeable(MeshRenderer& renderer) {
  leave(fadeable_, renderer, &MeshRenderer::fadeable_slot_);
}

void World::run_starts() {
  // Behaviours made by start hooks join the list's end and start in the
  // same pass; the list closes up behind the ones started.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < starting_.size(); ++i) {
    Behaviour* b = starting_[i];
    if (b->awakened_ && !b->object().destroy_pending() && b->active_and_enabled()) {
      b->started_ = true;
      b->start();
    } else {
      starting_[kept++] = b;
    }
  }
  starting_.resize(kept);
}

namespace {

// Calls `hook` on each behaviour of `list` that has started and is active,
// in order; a behaviour whose class turned out to have no such hook leaves
// the list. Behaviours registered by a hook join the end and wait for the
// next pass.
void run_hook(std::vector<Behaviour*>& list, bool Behaviour::*has_hook, void (Behaviour::*hook)()) {
  const std::size_t count = list.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = list[i];
    if (!(b->*has_hook)) continue;
    list[kept++] = b;
    if (b->started() && !b->object().destroy_pending() && b->active_and_enabled()) (b->*hook)();
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept),
             list.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace

void World::run_fixed_steps() {
  const double fixed = time_.fixed_delta;
  if (fixed <= 0) return;
  float frame_delta = time_.delta;
  while (fixed_accumulator_ + kTimeEpsilon >= fixed) {
    fixed_accumulator_ -= fixed;
    time_.in_fixed_step = true;
    time_.delta = time_.fixed_delta;
    run_hook(fixed_updating_, &Behaviour::has_fixed_update_, &Behaviour::fixed_update);
    physics_->step(time_.fixed_delta);
    time_.in_fixed_step = false;
    time_.delta = frame_delta;
    frame_part_done();
  }
}

void World::run_updates() { run_hook(updating_, &Behaviour::has_update_, &Behaviour::update); }

// --- Scheduling --------------------------------------------------------------

void World::push_scheduled(Scheduled entry) {
  entry.order = ++schedule_counter_;
  scheduled_.push_back(entry);
}

void World::schedule_call(Behaviour& behaviour, int operation, double seconds) {
  Scheduled entry;
  entry.kind = Scheduled::Kind::call;
  entry.owner = behaviour.object().id();
  entry.behaviour = &behaviour;
  entry.operation = operation;
  entry.due = time_.time + (seconds > 0 ? seconds : 0);
  // Outside a frame the earliest run is the next frame; a call scheduled
  // while the due calls run waits for a later frame by its order number.
  entry.min_frame = in_frame_ ? time_.frame : time_.frame + 1;
  push_scheduled(entry);
}

void World::cancel_calls(const Behaviour& behaviour, int operation) {
  scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(),
                                  [&](const Scheduled& s) {
                                    return s.kind == Scheduled::Kind::call &&
                                           s.behaviour == &behaviour &&
                                           (operation < 0 || s.operation == operation);
                                  }),
                   scheduled_.end());
}

bool World::has_call(const Behaviour& behaviour, int operation) const {
  return std::any_of(scheduled_.begin(), scheduled_.end(), [&](const Scheduled& s) {
    return s.kind == Scheduled::Kind::call && s.behaviour == &behaviour &&
           s.operation == operation && alive(s.owner);
  });
}

void World::schedule_sequence(Behaviour& behaviour, std::uint64_t sequence_id, double seconds,
                              bool next_frame) {
  Scheduled entry;
  entry.kind = Scheduled::Kind::sequence;
  entry.owner = behaviour.object().id();
  entry.behaviour = &behaviour;
  entry.sequence_id = sequence_id;
  entry.due = time_.time + (seconds > 0 ? seconds : 0);
  entry.min_frame = next_frame ? time_.frame + 1 : time_.frame;
  push_scheduled(entry);
}

void World::run_due() {
  // Take everything due now, in the order it fell due; entries added while
  // these run wait for a later frame.
  due_scratch_.clear();
  const double now = time_.time + kTimeEpsilon;
  const std::uint64_t last_order = schedule_counter_;
  auto is_due = [&](const Scheduled& s) {
    return s.due <= now && s.min_frame <= time_.frame && s.order <= last_order;
  };
  for (const Scheduled& s : scheduled_)
    if (is_due(s)) due_scratch_.push_back(s);
  if (due_scratch_.empty()) return;
  scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(), is_due), scheduled_.end());
  std::sort(due_scratch_.begin(), due_scratch_.end(), [](const Scheduled& a, const Scheduled& b) {
    if (a.due != b.due) return a.due < b.due;
    return a.order < b.order;
  });
  for (std::size_t i = 0; i < due_scratch_.size(); ++i) {
    Scheduled s = due_scratch_[i];
    Object* owner = get(s.owner);
    if (owner == nullptr) continue;  // dropped with its object
    switch (s.kind) {
      case Scheduled::Kind::call:
        if (owner->destroy_pending()) break;
        s.behaviour->operations().at(s.operation).call(*s.behaviour);
        break;
      case Scheduled::Kind::sequence: {
        if (owner->destroy_pending()) break;
        Sequence::Handle handle = s.behaviour->find_sequence(s.sequence_id);
        if (!handle) break;
        handle.resume();
        if (handle.done()) s.behaviour->finish_sequence(s.sequence_id);
        break;
      }
      case Scheduled::Kind::destroy:
        destroy(*owner);
        break;
    }
  }
}

}  // namespace vx
