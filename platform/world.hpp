#pragma once
// The world holds every scene object of the running application and steps
// the frame:
//   1. input for the frame is already sampled; UI clicks are delivered
//   2. before-first-frame hooks of behaviours that have not started
//   3. fixed steps: fixed hooks, physics, trigger and collision events
//   4. per-frame hooks
//   5. delayed calls and sequences whose time has come, in the order they fell due
//   6. objects marked for destruction are removed (and a requested engine
//      scene replaces everything)
//   7. the enabled scenery faders fade what stands between their camera and
//      its target, from where everything ended up
// The front end draws after step() returns and only reads the scene. With a fixed frame time and a
// seed a run is a pure function of its input.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_time.hpp"
#include "platform/input.hpp"
#include "platform/object.hpp"
#include "platform/player_settings.hpp"
#include "platform/prefab.hpp"
#include "platform/quality.hpp"
#include "platform/random.hpp"

namespace vx {

class Behaviour;
class Store;
class PhysicsWorld;
class Navigation;
class UiSystem;
class SceneryFader;
class MeshRenderer;

class World {
 public:
  explicit World(std::uint64_t seed = 1);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // --- Objects -----------------------------------------------------------
  // A new empty object, active, at the top level or under parent.
  Object& create(std::string name, Object* parent = nullptr);
  // A copy of a template at the template's own pose, or at the given one.
  // Creation hooks of its behaviours run when the whole copy is built.
  Object& instantiate(const Prefab& prefab, Object* parent = nullptr);
  Object& instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Object* parent = nullptr);
  // Marks the object and its children; they are removed at the end of the frame.
  void destroy(Object& object);
  // Destroys after `seconds` of scaled game time.
  void destroy(Object& object, double seconds);

  Object* get(ObjectId id) const;
  bool alive(ObjectId id) const { return get(id) != nullptr; }
  // Finding skips objects marked for destruction, so a screen or trooper
  // replaced in this frame is never mistaken for its successor.
  // An active object with this name (the first made).
  Object* find(std::string_view name) const;
  // An active object with this tag (the first made).
  Object* find_with_tag(std::string_view tag) const;
  // Every active object with this tag, in creation order.
  std::vector<Object*> find_all_with_tag(std::string_view tag) const;
  // Every object not yet removed, in creation order (inactive ones too).
  const std::vector<Object*>& objects() const { return order_; }
  std::size_t object_count() const { return order_.size(); }

  // --- Time --------------------------------------------------------------
  const GameTime& time() const { return time_; }
  void set_time_scale(float scale);
  float time_scale() const { return time_.time_scale; }
  void set_fixed_delta(float seconds) { time_.fixed_delta = seconds; }

  // --- The frame ---------------------------------------------------------
  void step(double real_seconds) { step(real_seconds, real_seconds); }
  // A frame of `real_seconds` game time that took `wall_seconds`.
  void step(double real_seconds, double wall_seconds);

  // --- Engine scenes -----------------------------------------------------
  using SceneBuilder = std::function<void(World&)>;
  void register_scene(std::string name, SceneBuilder builder);
  // Replaces every object by the named scene at the end of the frame; at once
  // when called outside a frame.
  void load_scene(std::string_view name);
  const std::string& scene_name() const { return scene_name_; }

  // --- Services ----------------------------------------------------------
  Random& random() { return random_; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  PhysicsWorld& physics() { return *physics_; }
  Navigation& navigation() { return *navigation_; }
  UiSystem& ui() { return *ui_; }
  QualitySettings& quality() { return quality_; }
  PlayerSettings& settings() { return settings_; }
  const PlayerSettings& settings() const { return settings_; }
  // The persistent store; the front end sets it before the first frame.
  Store& store();
  void set_store(Store* store) { store_ = store; }

  // Whether the game runs as a desktop program (keyboard at hand) or on a
  // phone or tablet; set by the front end.
  bool desktop_platform = true;

  // Asks the operating system to open a web address or e-mail; the front end
  // sets the opener. Without one the request is logged.
  std::function<void(const std::string&)> address_opener;
  void open_address(const std::string& address);

  // Called with every screen or scene event worth reporting (the simulator
  // prints them); set by the front end.
  std::function<void(std::string_view kind, std::string_view value)> on_event;
  void report(std::string_view kind, std::string_view value) {
    if (on_event) on_event(kind, value);
  }

  // Called after each part of a frame (start hooks, every fixed step,
  // per-frame hooks, delayed calls), so that an observer (the simulator) sees
  // a value that is set and consumed within one frame; set by the front end.
  std::function<void()> on_frame_part;

  // --- Camera effects ------------------------------------------------------
  // Scenery faders and mesh renderers join when they are added to an object
  // and leave with it. The faders look through the renderers (in no
  // particular order) rather than through every object.
  void add_fader(SceneryFader& fader);
  void remove_fader(SceneryFader& fader);
  void add_renderer(MeshRenderer& renderer);
  void remove_renderer(MeshRenderer& renderer);
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  // The renderers named as scenery a camera may fade, kept apart so that the
  // faders need not look through every shot and figure part each frame.
  void add_fadeable(MeshRenderer& renderer);
  void remove_fadeable(MeshRenderer& renderer);
  const std::vector<MeshRenderer*>& fadeable_renderers() const { return fadeable_; }

  // --- Scheduling (used by behaviours) -----------------------------------
  void schedule_call(Behaviour& behaviour, int operation, double seconds);
  void cancel_calls(const Behaviour& behaviour, int operation);  // -1: all
  bool has_call(const Behaviour& behaviour, int operation) const;
  void schedule_sequence(Behaviour& behaviour, std::uint64_t sequence_id, double seconds,
                         bool next_frame);
  std::uint64_t next_sequence_id() { return ++sequence_counter_; }
  std::size_t pending_scheduled() const { return scheduled_.size(); }

  // --- Wiring used by Object and Behaviour -------------------------------
  void register_behaviour(Behaviour& behaviour);
  void awaken(Behaviour& behaviour);
  bool building() const { return building_depth_ > 0; }
  // A fresh number for each new state of an object's world transform, so
  // that a cache made from one state is never taken for another.
  std::uint64_t next_transform_stamp() { return ++transform_stamps_; }
  // Moves on whenever an object changes parent or a body comes or goes,
  // which is what decides the body a collider belongs to.
  std::uint64_t hierarchy_generation() const { return hierarchy_generation_; }
  void hierarchy_changed() { ++hierarchy_generation_; }

 private:
  struct Slot {
    std::unique_ptr<Object> object;
    std::uint32_t generation = 1;
  };
  struct Scheduled {
    enum class Kind : std::uint8_t { call, sequence, destroy };
    double due = 0;
    std::uint64_t min_frame = 0;
    std::uint64_t order = 0;
    ObjectId owner{};
    Behaviour* behaviour = nullptr;
    std::uint64_t sequence_id = 0;
    int operation = -1;
    Kind kind = Kind::call;
  };

  Object& make_object(std::string name, Object* parent);
  void begin_build() { ++building_depth_; }
  void end_build();
  void run_starts();
  void run_fixed_steps();
  void run_updates();
  void run_due();
  void frame_part_done() {
    if (on_frame_part) on_frame_part();
  }
  void flush_destroyed();
  void fade_scenery();
  void mark_for_destruction(Object& object);
  void destroy_all_now();
  void build_scene(const std::string& name);
  void push_scheduled(Scheduled entry);

  GameTime time_;
  double fixed_accumulator_ = 0;
  bool in_frame_ = false;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_slots_;
  std::vector<Object*> order_;
  // Behaviours in the order they were registered, in three lists: those not
  // started yet, and those whose class may still have a per-frame or a
  // per-step hook. A behaviour leaves a list once it has started, or once
  // its class is found to have no such hook, so a frame looks only at the
  // behaviours with something to do.
  std::vector<Behaviour*> starting_;
  std::vector<Behaviour*> updating_;
  std::vector<Behaviour*> fixed_updating_;
  std::vector<Behaviour*> to_awaken_;
  // The batches of creation hooks being run, one per copy made by a hook
  // of the copy before (a deque, so a deeper level never moves the ones
  // whose hooks are running).
  std::deque<std::vector<Behaviour*>> awaken_batches_;
  std::size_t awakening_depth_ = 0;
  std::vector<Object*> pending_destroy_;
  std::vector<SceneryFader*> faders_;  // in the order they joined
  std::vector<MeshRenderer*> renderers_;
  std::vector<MeshRenderer*> fadeable_;
  std::vector<Object*> flushing_roots_, flushing_order_, flushing_stack_;
  bool flushing_ = false;
  int building_depth_ = 0;

  std::vector<Scheduled> scheduled_;
  std::vector<Scheduled> due_scratch_;
  std::uint64_t schedule_counter_ = 0;
  std::uint64_t sequence_counter_ = 0;
  std::uint64_t transform_stamps_ = 0;
  std::uint64_t hierarchy_generation_ = 1;

  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::string scene_name_;
  std::string pending_scene_;

  Random random_;
  Input input_;
  QualitySettings quality_;
  PlayerSettings settings_;
  Store* store_ = nullptr;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Navigation> navigation_;
  std::unique_ptr<UiSystem> ui_;
};

}  // namespace vx
