#pragma once
// A store that hands everything to another and counts the saves that reach
// it: a value set outside a batch, or a batch that ends. A benchmark tells
// by the count which frames saved.

#include <string>
#include <vector>

#include "platform/store.hpp"

namespace vx::desktop {

class WatchedStore : public Store {
 public:
  explicit WatchedStore(Store& inner) : inner_(inner) {}

  long long saves() const { return saves_; }

  bool has(const std::string& key) const override { return inner_.has(key); }
  int get_int(const std::string& key) const override { return inner_.get_int(key); }
  float get_float(const std::string& key) const override { return inner_.get_float(key); }
  std::string get_string(const std::string& key) const override { return inner_.get_string(key); }
  void set_int(const std::string& key, int value) override {
    inner_.set_int(key, value);
    wrote();
  }
  void set_float(const std::string& key, float value) override {
    inner_.set_float(key, value);
    wrote();
  }
  void set_string(const std::string& key, const std::string& value) override {
    inner_.set_string(key, value);
    wrote();
  }
  void delete_all() override {
    inner_.delete_all();
    wrote();
  }
  std::vector<std::string> keys() const override { return inner_.keys(); }
  StoreType type_of(const std::string& key) const override { return inner_.type_of(key); }
  void begin_batch() override {
    ++depth_;
    inner_.begin_batch();
  }
  void end_batch() override {
    inner_.end_batch();
    if (depth_ > 0 && --depth_ == 0) ++saves_;
  }

 private:
  void wrote() {
    if (depth_ == 0) ++saves_;
  }

  Store& inner_;
  int depth_ = 0;
  long long saves_ = 0;
};

}  // namespace vx::desktop
