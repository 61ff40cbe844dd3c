#pragma once
// The store kept in memory: for tests, and for the simulator without a file.

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/store.hpp"

namespace vx {

class MemoryStore : public Store {
 public:
  using Value = std::variant<int, float, std::string>;

  bool has(const std::string& key) const override;
  int get_int(const std::string& key) const override;
  float get_float(const std::string& key) const override;
  std::string get_string(const std::string& key) const override;
  void set_int(const std::string& key, int value) override;
  void set_float(const std::string& key, float value) override;
  void set_string(const std::string& key, const std::string& value) override;
  void delete_all() override;
  std::vector<std::string> keys() const override;
  StoreType type_of(const std::string& key) const override;

  // Keys in the order first written since the last delete_all.
  const std::vector<std::string>& write_order() const { return write_order_; }
  const std::map<std::string, Value>& values() const { return values_; }

 private:
  void remember(const std::string& key);
  std::map<std::string, Value> values_;
  std::vector<std::string> write_order_;
};

}  // namespace vx
