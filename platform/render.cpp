/*
 * Keeps each mesh's box in world space and uses it to fade whatever crosses the line from a camera
 * to its target; it also times the shield's transition. Attaching and destroying components keeps
 * the world's lists of renderers, fadeable renderers and faders in step with them. Each fading
 * round tests the fadeable list against the cached boxes and remembers what it faded, so that the
 * next round can restore what no longer blocks the view.
 */
#include "platform/render.hpp"

#include <algorithm>
#include <cstring>

#include "platform/object.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

// Whether the segment a..b passes through the box of a renderer.
bool segment_hits(const MeshRenderer& r, Vec3 a, Vec3 b) {
  const MeshRenderer::WorldBox& box = r.world_box();
  // Most scenery is nowhere near the segment; a value that is not a number
  // fails these and is left to the exact test below.
  const Vec3 c = box.centre, e = box.reach;
  if (std::min(a.x, b.x) > c.x + e.x || std::max(a.x, b.x) < c.x - e.x ||
      std::min(a.y, b.y) > c.y + e.y || std::max(a.y, b.y) < c.y - e.y ||
      std::min(a.z, b.z) > c.z + e.z || std::max(a.z, b.z) < c.z - e.z)
    return false;
  // The segment is turned into the box's own frame, then clipped axis by axis; t0..t1 is the part
  // still inside every slab so far. With half.x = 1 and x running from -3 to 1, d is 4 and the
  // slab keeps 0.5..1.
  Vec3 half = box.half;
  Vec3 la = box.inverse * (a - box.centre);
  Vec3 lb = box.inverse * (b - box.centre);
  float t0 = 0, t1 = 1;
  const float pa[3] = {la.x, la.y, la.z};
  const float pb[3] = {lb.x, lb.y, lb.z};
  const float h[3] = {half.x, half.y, half.z};
  for (int i = 0; i < 3; ++i) {
    float d = pb[i] - pa[i];
    // A segment parallel to this slab would divide by zero: it either lies wholly outside or puts
    // no limit on t.
    if (d == 0) {
      if (pa[i] < -h[i] || pa[i] > h[i]) return false;
      continue;
    }
    float u0 = (-h[i] - pa[i]) / d;
    float u1 = (h[i] - pa[i]) / d;
    if (u0 > u1) std::swap(u0, u1);
    t0 = std::max(t0, u0);
    t1 = std::min(t1, u1);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

void MeshRenderer::attached() {
  // Already among the object's components.
  first_of_its_object_ = object().get<MeshRenderer>() == this;
  world().add_renderer(*this);
}

const MeshRenderer::WorldBox& MeshRenderer::world_box() const {
  const Object& o = object();
  const std::uint64_t stamp = o.transform_stamp();
  // Comparing bytes lets an offset or size holding NaN count as unchanged, where a float
  // comparison would rebuild the box on every call.
  if (box_stamp_ != stamp || std::memcmp(&box_offset_, &offset, sizeof offset) != 0 ||
      std::memcmp(&box_size_, &size, sizeof size) != 0) {
    box_stamp_ = stamp;
    box_offset_ = offset;
    box_size_ = size;
    Vec3 half = size * 0.5f;
    Vec3 s = o.lossy_scale();
    box_.half = {half.x * s.x, half.y * s.y, half.z * s.z};
    const Quat rotation = o.rotation();
    box_.inverse = rotation.inverse();
    box_.centre = o.transform_point(offset);
    const Vec3 axes[3] = {rotation * Vec3{1, 0, 0}, rotation * Vec3{0, 1, 0},
                          rotation * Vec3{0, 0, 1}};
    const Vec3 reach = box_reach(axes, box_.half);
    // Widened past any rounding of the exact test, which decides every
    // segment that comes this close.
    auto widen = [](float v) { return v * 1.001f + 1e-3f; };
    box_.reach = {widen(reach.x), widen(reach.y), widen(reach.z)};
  }
  return box_;
}

void MeshRenderer::set_fadeable(bool fadeable) {
  // Without this check a repeated call would add the renderer to the world's list twice, or remove
  // it when it is not there.
  if (fadeable == fadeable_) return;
  fadeable_ = fadeable;
  if (fadeable)
    world().add_fadeable(*this);
  else
    world().remove_fadeable(*this);
}

MeshRenderer::~MeshRenderer() {
  if (fadeable_) world().remove_fadeable(*this);
  world().remove_renderer(*this);
}

void SceneryFader::attached() { world().add_fader(*this); }

SceneryFader::~SceneryFader() { world().remove_fader(*this); }

void SceneryFader::apply() {
  Object* t = target.get();
  // Leaving here changes no fade: what earlier rounds faded stays so until restore_faded() or a
  // later full round.
  if (t == nullptr || !enabled) return;
  Vec3 from = object().position();
  Vec3 to = t->position() + Vec3{0, 1, 0};
  // Both lists keep their room, so fading allocates nothing once warm.
  std::vector<Ref<MeshRenderer>>& now = fading_;
  now.clear();
  for (MeshRenderer* r : world().fadeable_renderers()) {
    if (!r->first_of_its_object() || !r->object().active_in_hierarchy()) continue;
    if (segment_hits(*r, from, to)) {
      r->fade = faded_alpha;
      now.emplace_back(r);
    }
  }
  // Only renderers missing from this round go back to 1, including those whose object has since
  // become inactive. Destroyed ones read as null and are skipped.
  for (auto& old : faded_) {
    MeshRenderer* r = old.get();
    if (r == nullptr) continue;
    bool still = std::any_of(now.begin(), now.end(), [&](auto& n) { return n.get() == r; });
    if (!still) r->fade = 1;
  }
  faded_.swap(now);
}

void SceneryFader::restore_faded() {
  for (auto& f : faded_)
    if (MeshRenderer* r = f.get()) r->fade = 1;
  faded_.clear();
}

void ShieldEffect::set_on(bool value) {
  // Setting the same value again must not restart the transition.
  if (on == value) return;
  on = value;
  changed_at = world().time().time;
}

// With a 0.4 s transition, 0.1 s after the switch t is 0.25, so the level is 0.25 when turning on
// and 0.75 when turning off.
float ShieldEffect::level() const {
  float t = transition_seconds > 0
                ? static_cast<float>((world().time().time - changed_at) / transition_seconds)
                : 1.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return on ? t : 1 - t;
}

}  // namespace vx
