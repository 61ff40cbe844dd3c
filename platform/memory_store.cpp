/*
 * Keeps typed values in a sorted map beside a list of keys in first-write order. Setters record
 * the key before storing its value; the typed getters share one reader that answers a missing or
 * differently typed key with a default.
 */
#include "platform/memory_store.hpp"

#include "platform/log.hpp"

namespace vx {
namespace {

template <class T>
T read(const std::map<std::string, MemoryStore::Value>& values, const std::string& key,
       const char* type_name) {
  auto it = values.find(key);
  if (it == values.end()) return T{};
  // Nothing is converted: an int 3 read as a float logs a warning and gives 0.
  if (const T* typed = std::get_if<T>(&it->second)) return *typed;
  log::warning("store: key " + key + " is not stored as " + type_name + "; reading the default");
  return T{};
}

}  // namespace

bool MemoryStore::has(const std::string& key) const { return values_.count(key) != 0; }

int MemoryStore::get_int(const std::string& key) const { return read<int>(values_, key, "int"); }

float MemoryStore::get_float(const std::string& key) const {
  return read<float>(values_, key, "float");
}

std::string MemoryStore::get_string(const std::string& key) const {
  return read<std::string>(values_, key, "string");
}

void MemoryStore::remember(const std::string& key) {
  // Must run before the setter assigns, since values_[key] inserts the key and it would then count
  // as already written. Overwriting, even with another type, keeps the key's first place.
  if (values_.count(key) == 0) write_order_.push_back(key);
}

void MemoryStore::set_int(const std::string& key, int value) {
  remember(key);
  values_[key] = value;
}

void MemoryStore::set_float(const std::string& key, float value) {
  remember(key);
  values_[key] = value;
}

void MemoryStore::set_string(const std::string& key, const std::string& value) {
  remember(key);
  values_[key] = value;
}

std::vector<std::string> MemoryStore::keys() const {
  std::vector<std::string> out;
  for (const auto& [key, value] : values_) out.push_back(key);
  return out;
}

StoreType MemoryStore::type_of(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return StoreType::none;
  // The cases follow the order of the alternatives in Value, so the two must change together.
  switch (it->second.index()) {
    case 0:
      return StoreType::int_value;
    case 1:
      return StoreType::float_value;
    default:
      return StoreType::string_value;
  }
}

void MemoryStore::delete_all() {
  // Both are cleared together, so a key written afterwards is recorded anew.
  values_.clear();
  write_order_.clear();
}

}  // namespace vx
