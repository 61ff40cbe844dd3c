#include "content/zones.hpp"

#include <string>

#include "battle/game_controller.hpp"
#include "battle/zone_controller.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"

namespace vx {
namespace {

// Zone objects stand at the height a trooper is placed at, so a carried
// trooper keeps its footing; the marker lies on the ground below.
constexpr float kZoneHeight = 0.1f;
constexpr float kMarkerLift = 0.02f;

Object& zone(Object& parent, const std::string& name, float x, float z, float size, Color color,
             const char* sound) {
  Object& o = parent.world().create(name, &parent);
  o.set_local_position({x, kZoneHeight, z});
  auto& marker = o.add<MeshRenderer>();
  marker.mesh = MeshRenderer::Mesh::cylinder;
  marker.offset = {0, kMarkerLift - kZoneHeight, 0};
  marker.size = {size, 0.04f, size};
  marker.material->color = color;
  marker.material->transparent = true;
  marker.material->emissive = true;
  marker.shadow = false;
  o.add<AudioSource>().clip = sound;
  return o;
}

// The trigger volume a transport zone's partner switches off while it
// carries the trooper over.
void trigger_volume(Object& o) {
  auto& volume = o.add<Collider>();
  volume.shape = Collider::Shape::capsule;
  volume.radius = 0.9f;
  volume.height = 2;
  volume.center = {0, 1, 0};
  volume.is_trigger = true;
}

// Two zones that carry the trooper to each other. The spots are on open
// ground, clear of the scenery and the Drovaks' entry points.
void transport_pair(Object& parent, int type, Vec3 a, Vec3 b, Color color) {
  const std::string n = std::to_string(type);
  Object& first = zone(parent, "TransportZone" + n + "A", a.x, a.z, 1.8f, color, "zone_transfer");
  Object& second = zone(parent, "TransportZone" + n + "B", b.x, b.z, 1.8f, color, "zone_transfer");
  trigger_volume(first);
  trigger_volume(second);
  auto& there = first.add<ZoneController>();
  there.zonetype = type;
  there.TransportZone = ObjectRef(second);
  auto& back = second.add<ZoneController>();
  back.zonetype = type;
  back.TransportZone = ObjectRef(first);
}

}  // namespace

void build_zones(Object& root, GameController& controller) {
  Object& zones = root.world().create("Zones", &root);
  // The start zone is a marker only: it reacts to nobody walking in.
  Object& start = zone(zones, "StartZone", 15, 24, 3, {0.2f, 0.8f, 1, 0.5f}, "zone_close");
  start.add<ZoneController>().zonetype = 0;
  controller.startzone = ObjectRef(start);

  transport_pair(zones, 1, {9, 0, 14}, {25, 0, 31}, {1, 0.55f, 0.1f, 0.55f});
  transport_pair(zones, 2, {26, 0, 6}, {7, 0, 27}, {0.75f, 0.35f, 1, 0.55f});
}

}  // namespace vx
