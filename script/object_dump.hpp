#pragma once
// What "dump objects" and "dump store" print.

#include <string>
#include <string_view>

#include "script/json.hpp"

namespace vx {
class World;
class Store;
}  // namespace vx

namespace vx::sim {

// Every scene object, inactive ones too, in creation order, as objects with
// name, tag, active (in the hierarchy) and position [x, y, z]. An empty
// filter matches every tag or name.
Json dump_objects(const World& world, std::string_view tag, std::string_view name);

// The value of a key by its stored type; null when the key is missing.
Json stored_value(const Store& store, const std::string& key);
// Every key of the store in sorted order with its value.
Json dump_store(const Store& store);

}  // namespace vx::sim
