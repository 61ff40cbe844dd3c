// Placeholder until the navigation grid lands: agents walk straight.
#include "platform/navigation.hpp"

#include <algorithm>

#include "platform/object.hpp"
#include "platform/world.hpp"

namespace vx {

struct Navigation::Impl {
  std::vector<NavAgent*> agents;
  bool baked = false;
};

void NavAgent::attached() { world().navigation().add(*this); }
NavAgent::~NavAgent() { world().navigation().remove(*this); }
void NavAgent::set_destination(Vec3 d) {
  destination_ = d;
  destination_dirty_ = true;
}
float NavAgent::remaining_distance() const {
  Vec3 delta = destination_ - object().position();
  delta.y = 0;
  return delta.length();
}

Navigation::Navigation(World& world) : world_(world), impl_(new Impl) {}
Navigation::~Navigation() { delete impl_; }
void Navigation::bake(Vec3, Vec3, float) { impl_->baked = true; }
bool Navigation::baked() const { return impl_->baked; }
bool Navigation::walkable(Vec3) const { return true; }
void Navigation::add(NavAgent& a) { impl_->agents.push_back(&a); }
void Navigation::remove(NavAgent& a) {
  auto& v = impl_->agents;
  v.erase(std::remove(v.begin(), v.end(), &a), v.end());
}
void Navigation::step(float dt) {
  for (NavAgent* a : impl_->agents) {
    Object& o = a->object();
    if (!a->enabled || a->is_stopped || !o.active_in_hierarchy()) continue;
    Vec3 to = a->destination_ - o.position();
    to.y = 0;
    float dist = to.length();
    if (dist <= a->stopping_distance || dist < 1e-4f) continue;
    float stepd = std::min(dist, a->speed * dt);
    o.set_position(o.position() + to * (stepd / dist));
  }
  (void)world_;
}

}  // namespace vx
