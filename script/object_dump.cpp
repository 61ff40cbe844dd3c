/*
 * Turns scene objects and stored values into Json for printing; dump_store() and the store(KEY)
 * expression both go through stored_value(), so a key reads the same in either.
 */
#include "script/object_dump.hpp"

#include "platform/object.hpp"
#include "platform/store.hpp"
#include "platform/world.hpp"

namespace vx::sim {

Json dump_objects(const World& world, std::string_view tag, std::string_view name) {
  Json out = Json::array();
  for (const Object* o : world.objects()) {
    // When both filters are given, an object must match both.
    if (!tag.empty() && o->tag != tag) continue;
    if (!name.empty() && o->name != name) continue;
    const Vec3 p = o->position();
    out.push(Json::object()
                 .add("name", Json::string(o->name))
                 .add("tag", Json::string(o->tag))
                 .add("active", Json::boolean(o->active_in_hierarchy()))
                 .add("position",
                      Json::array({Json::float32(p.x), Json::float32(p.y), Json::float32(p.z)})));
  }
  return out;
}

Json stored_value(const Store& store, const std::string& key) {
  // The type is asked first to pick the getter that fits it, and so that a missing key gives null
  // rather than a number or string that could pass for a stored value.
  switch (store.type_of(key)) {
    case StoreType::int_value:
      return Json::integer(store.get_int(key));
    case StoreType::float_value:
      return Json::float32(store.get_float(key));
    case StoreType::string_value:
      return Json::string(store.get_string(key));
    case StoreType::none:
      break;
  }
  return Json::null();
}

Json dump_store(const Store& store) {
  Json out = Json::object();
  for (const std::string& key : store.keys()) out.add(key, stored_value(store, key));
  return out;
}

}  // namespace vx::sim
