#pragma once
// What the physics keeps between steps and works on within one: the
// registered colliders and bodies, the parts taking part in a step, the
// grids and the contact lists. The step's stages are spread over files by
// concern: the solver (physics_solver.cpp) moves bodies and finds contacts,
// the contact events (physics_contacts.cpp) tell behaviours what began.

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/object.hpp"
#include "platform/physics.hpp"
#include "platform/physics_grid.hpp"
#include "platform/physics_shapes.hpp"

namespace vx {

namespace physics {

// Lays `items` out grouped by a key below `keys`, each group in the order of
// `items`: group k is grouped[first[k] .. first[k + 1]). `key_of` gives an
// item's key, or a negative one to leave it out; `value_of(item, index)` what
// is kept of it; `fill` is room to count in. A counting sort: two passes and
// no allocation once the lists have grown.
template <class Item, class Value, class KeyOf, class ValueOf>
void group_by_key(const std::vector<Item>& items, std::size_t keys, KeyOf key_of, ValueOf value_of,
                  std::vector<std::uint32_t>& first, std::vector<std::uint32_t>& fill,
                  std::vector<Value>& grouped) {
  first.assign(keys + 1, 0);
  for (const Item& item : items)
    if (const std::int64_t k = key_of(item); k >= 0) ++first[static_cast<std::size_t>(k) + 1];
  for (std::size_t k = 0; k < keys; ++k) first[k + 1] += first[k];
  grouped.resize(first[keys]);
  fill.assign(first.begin(), first.end() - 1);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (const std::int64_t k = key_of(items[i]); k >= 0)
      grouped[fill[static_cast<std::size_t>(k)]++] = value_of(items[i], i);
}

}  // namespace physics

struct PhysicsWorld::Impl {
  explicit Impl(World& owner) : world(owner) {}
  World& world;
  // A collider taking part in this step. Parts are kept from step to step
  // and written again in place, so that a piece of scenery that stood still
  // is not copied again.
  struct Part {
    std::uint32_t slot = 0;
    std::int32_t body = -1;  // index in bodies, or -1 for static scenery
    std::uint32_t serial = 0;
    std::uint32_t stamp = 0;
    bool trigger = false;
    // The version of the kept shape this one was copied from, or zero: a
    // body's part is moved within a step and copied again in the next.
    std::uint64_t shape_version = 0;
    physics::WorldShape shape;
  };
  struct Contact {
    std::uint64_t key;  // serials of the pair, lower one first
    std::uint32_t stamp_a, stamp_b;
    std::uint32_t slot_a, slot_b;
    Vec3 normal;  // from b toward a
    bool trigger;
    // Indices of the pair's parts in this step, in the order of the key.
    std::uint32_t part_a, part_b;
  };
  // A collider's world shape as last worked out, and what it was made from:
  // the collider's values, its object's transform stamp, its parent's stamp
  // (the frame its local pose is placed in), its local values, the form and
  // the turned centre offset, so that a move of the object alone within the
  // same frame only places the shape again.
  struct CachedShape {
    bool from_local_pose = false;
    std::uint64_t stamp = 0;  // none yet: no stamp is zero
    std::uint64_t frame = 0;  // the parent's transform stamp, zero without a parent
    Collider::Shape kind{};
    Vec3 center{};
    float radius = 0, height = 0;
    Vec3 size{};
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{};
    physics::ShapeForm form{};
    Vec3 offset{};  // the centre from the object's position
    physics::WorldShape shape{};
    // Moves on with every change of the shape, unique among all kept shapes.
    std::uint64_t version = 0;  // none yet

    bool made_from(const Collider& c) const {
      return kind == c.shape && same_bits(center, c.center) && same_bits(radius, c.radius) &&
             same_bits(height, c.height) && same_bits(size, c.size);
    }
    void keep_values_of(const Collider& c) {
      kind = c.shape;
      center = c.center;
      radius = c.radius;
      height = c.height;
      size = c.size;
    }
  };

  // Registration order; removal leaves a hole until the next step so that
  // indices held while events are delivered stay valid.
  std::vector<Collider*> colliders;
  std::vector<CachedShape> shapes;  // beside colliders
  std::uint64_t shape_versions = 0;
  std::vector<Body*> bodies;
  bool holes = false;
  std::uint32_t next_serial = 1;

  std::vector<Part> parts;
  // Whether every part is of the same collider slot and body as in the last
  // step.
  bool parts_kept = false;
  std::vector<std::uint8_t> body_active;
  // The bodies active in this step, in order: pooled ones put away are many.
  std::vector<std::uint32_t> active_bodies;
  std::vector<std::uint8_t> body_pushed;
  std::vector<Vec3> body_move;
  // How far each body has moved in this step: its parts' shapes follow at
  // once, its object once at the end (writing a transform costs more than
  // adding to a shape, and a body may move in many small pieces).
  std::vector<Vec3> body_travel;
  // Parts of each body, in registration order: body_parts[body_first[b] ..
  // body_first[b + 1]).
  std::vector<std::uint32_t> body_first;
  std::vector<std::uint32_t> body_parts;
  std::vector<std::uint32_t> body_fill;
  // What is never pushed: the scenery, kept from step to step by collider
  // slot until a piece of it moves, comes or goes; and the kinematic bodies.
  // Queried together, in the order of the parts.
  physics::Grid scenery_grid;
  // Whether the scenery's parts may differ from the last step's: one came,
  // went or changed its shape since.
  bool scenery_touched = true;
  // Moves on whenever the scenery grid is built again.
  std::uint64_t scenery_version = 1;
  // The scenery the grid gave for a part's reach, by the part's collider
  // slot, kept while the reach covers the same cells of the same grid.
  struct SceneryFinds {
    std::uint64_t version = 0;  // none yet
    physics::Grid::Cells cells;
    std::vector<std::uint32_t> slots;  // in order of slot
  };
  std::vector<SceneryFinds> scenery_finds;
  // Room in every slot for all the scenery, so that keeping finds never
  // allocates while the scenery and the colliders stay as they are.
  void make_room_for_scenery_finds();
  // The kinematic bodies' parts, by collider slot, as they move from step to
  // step: laid out again only when one of them covers other cells or the
  // parts are others, as the grid holds each by its cells alone.
  physics::Grid kinematic_grid;
  struct KinematicPiece {
    std::uint32_t slot;
    physics::Grid::Cells cells;
  };
  std::vector<KinematicPiece> kinematic_layout;
  // Moves on whenever the kinematic grid is laid out again.
  std::uint64_t kinematic_version = 1;
  // Lays the kinematic grid out again unless it holds these parts as it is.
  void update_kinematic_grid();
  struct SceneryPiece {
    std::uint32_t slot;
    physics::Aabb bounds;
  };
  std::vector<SceneryPiece> scenery_layout, scenery_now;
  // Each collider slot's part in this step (or kNoPart).
  std::vector<std::uint32_t> part_of_slot;
  static constexpr std::uint32_t kNoPart = std::numeric_limits<std::uint32_t>::max();
  // The bodies' parts in order of where their bounds begin along x, and the
  // pairs of them whose bounds meet, as the contact search begins.
  std::vector<std::uint64_t> sweep;
  struct SweepBox {
    Vec3 min;
    Vec3 reach;  // the bounds' far corner, and the skin beyond
    std::int32_t body;
    std::uint32_t rank;  // the part's place in body_part_list
  };
  std::vector<SweepBox> sweep_boxes;
  // The parts of bodies in order, and each one's place among them, by part
  // index: the pairs are grouped by these places, of which there are fewer
  // than parts. Listed again as a step begins to move bodies, when the parts
  // are not those of the last step.
  std::vector<std::uint32_t> body_part_list, body_rank;
  void list_body_parts();
  struct BodyPair {
    std::uint32_t lo, hi;  // places in body_part_list
  };
  std::vector<BodyPair> body_pairs;
  // Each body's part's partners after it, as part indices, by its place:
  // partners[partner_first[r] .. partner_first[r + 1]).
  std::vector<std::uint32_t> partner_first, partner_fill, partners;
  std::vector<Contact> previous, current, sorted;
  std::vector<std::uint32_t> contact_starts, contact_fill;
  std::vector<Contact> begun;
  // Touches found while pushing bodies out of scenery during the step: a
  // body that hits a wall in one sub-step and slides off in the next has
  // still touched it (a shot fired point-blank into a Drovak).
  std::vector<Contact> pushed_touches;

  void compact();
  // Builds the scenery grid again when the scenery changed.
  void update_scenery_grid();
  // The scenery slots whose cells meet the reach of the part, as
  // scenery_grid.query would give them, in order of slot. Asked for every
  // part of a body in every step and nearly always kept from the last, so
  // the test for that is made here, without a call.
  const std::vector<std::uint32_t>& scenery_near(const Part& part, const physics::Aabb& reach) {
    SceneryFinds& finds = scenery_finds[part.slot];
    if (finds.version == scenery_version && finds.cells.hold(reach)) return finds.slots;
    return find_scenery_near(finds, reach);
  }
  // Finds kept for the reach's cells, or found again; scenery_finds must
  // have a place for every collider.
  const std::vector<std::uint32_t>& find_scenery_near(SceneryFinds& finds,
                                                      const physics::Aabb& reach);
  // The fixed parts whose cells meet the bounds of the part in `slot`, to
  // f, as the scenery and kinematic grids queried together visit them. A
  // pushed part asks again in each of its sub-steps and pushes, mostly over
  // the same cells, so what the grids gave is kept by the part's slot while
  // the bounds cover the same cells of the same grids.
  template <class F>
  void query_fixed(std::uint32_t slot, const physics::Aabb& bounds, F&& f) {
    FixedFinds& finds = fixed_finds[slot];
    if (finds.scenery_version != scenery_version || finds.kinematic_version != kinematic_version ||
        !finds.cells.hold(bounds))
      find_fixed(finds, bounds);
    for (const std::uint32_t fixed_slot : finds.slots) f(part_of_slot[fixed_slot]);
  }
  struct FixedFinds {
    std::uint64_t scenery_version = 0, kinematic_version = 0;  // none yet
    physics::Grid::Cells cells;
    // In the order of the visits, which is that of the slots within each
    // cell, as parts are in order of slot.
    std::vector<std::uint32_t> slots;
  };
  std::vector<FixedFinds> fixed_finds;  // by collider slot
  // Room in every slot's finds for this many fixed parts.
  std::size_t fixed_finds_room = 0;
  // Room for every collider's finds, for twice the fixed parts there are
  // when they outgrow it: keeping finds does not allocate as a crowd grows.
  void make_room_for_fixed_finds();
  void find_fixed(FixedFinds& finds, const physics::Aabb& bounds);
  // The collider's world shape, worked out again only when the collider or
  // the transform of its object changed. Asked for every collider in every
  // step and nearly always kept for the scenery, so the test for that is
  // made here, without a call.
  const physics::WorldShape& shape_of(std::size_t slot) {
    const Collider& c = *colliders[slot];
    const CachedShape& cached = shapes[slot];
    if (cached.stamp == c.object().transform_stamp() && cached.made_from(c)) return cached.shape;
    return renew_shape(slot);
  }
  // Works the collider's world shape out again, moving the kept one where
  // only the object's place in the same frame changed.
  const physics::WorldShape& renew_shape(std::size_t slot);
  void gather();
  // Moves the shapes of the body's parts along, and its object at the end
  // of the step.
  void translate_body(std::int32_t body, Vec3 offset);
  // Moves each body's object by how far the step moved its shapes.
  void place_bodies();
  void move_bodies(float dt);
  void push_out_of_fixed(std::int32_t body);
  void find_body_pairs();
  void find_contacts();
  // Orders the contacts by key and drops repeated pairs, keeping the first
  // found of each.
  void sort_contacts();
  // The three contact lists take turns (found, sorted, kept for the next
  // step): they grow together, to twice what the last step needed, so that
  // a busier step does not make each of them grow on its own later.
  void keep_room_for_contacts();
  void separate(const Part& a, const Part& b, Vec3 normal, float depth);
  void collect_begun();
  void dispatch();
  void deliver(std::uint32_t receiver_slot, std::uint32_t other_slot, Vec3 normal, bool trigger);
  bool alive(std::uint32_t slot) const {
    return slot < colliders.size() && colliders[slot] != nullptr;
  }
  bool fixed(const Part& p) const {
    return p.body < 0 || bodies[static_cast<std::size_t>(p.body)]->kinematic;
  }
};

}  // namespace vx
