// Placeholder until the physics step lands: registration only.
#include "platform/physics.hpp"

#include <algorithm>

#include "platform/object.hpp"
#include "platform/world.hpp"

namespace vx {

struct PhysicsWorld::Impl {
  std::vector<Collider*> colliders;
  std::vector<Body*> bodies;
};

void Collider::attached() { world().physics().add(*this); }
Collider::~Collider() { world().physics().remove(*this); }
Body* Collider::attached_body() const { return object().get<Body>(); }
Vec3 Collider::world_center() const { return object().transform_point(center); }

void Body::attached() { world().physics().add(*this); }
Body::~Body() { world().physics().remove(*this); }
void Body::move_position(Vec3 position) {
  has_target_ = true;
  target_ = position;
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(new Impl) {}
PhysicsWorld::~PhysicsWorld() { delete impl_; }

void PhysicsWorld::add(Collider& c) { impl_->colliders.push_back(&c); }
void PhysicsWorld::remove(Collider& c) {
  auto& v = impl_->colliders;
  v.erase(std::remove(v.begin(), v.end(), &c), v.end());
}
void PhysicsWorld::add(Body& b) { impl_->bodies.push_back(&b); }
void PhysicsWorld::remove(Body& b) {
  auto& v = impl_->bodies;
  v.erase(std::remove(v.begin(), v.end(), &b), v.end());
}

void PhysicsWorld::step(float dt) {
  for (Body* b : impl_->bodies) {
    Object& o = b->object();
    if (!o.active_in_hierarchy()) continue;
    if (b->has_target_) {
      o.set_position(b->target_);
      b->has_target_ = false;
    } else {
      o.set_position(o.position() + b->velocity * dt);
    }
  }
  (void)world_;
}

Collider* PhysicsWorld::linecast(Vec3, Vec3, const Object*) const { return nullptr; }

}  // namespace vx
