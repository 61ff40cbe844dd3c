#pragma once
// The persistent store as the game sees it: ints, floats and strings by key.
// A missing key, or one stored with another type, reads as 0, 0.0 or "".
// Every set is visible at once. A batch groups the writes of one battle save
// so that a crash leaves the old values or the new ones, never a mix.

#include <string>
#include <vector>

namespace vx {

enum class StoreType { none, int_value, float_value, string_value };

class Store {
 public:
  virtual ~Store() = default;

  virtual bool has(const std::string& key) const = 0;
  virtual int get_int(const std::string& key) const = 0;
  virtual float get_float(const std::string& key) const = 0;
  virtual std::string get_string(const std::string& key) const = 0;
  virtual void set_int(const std::string& key, int value) = 0;
  virtual void set_float(const std::string& key, float value) = 0;
  virtual void set_string(const std::string& key, const std::string& value) = 0;
  virtual void delete_all() = 0;

  // For inspection (the simulator's dump, tests): every key in sorted order
  // and the type a key is stored with.
  virtual std::vector<std::string> keys() const = 0;
  virtual StoreType type_of(const std::string& key) const = 0;

  // Nested batches join the outermost one.
  virtual void begin_batch() {}
  virtual void end_batch() {}
};

// Opens a batch for the life of the guard.
class StoreBatch {
 public:
  explicit StoreBatch(Store& store) : store_(store) { store_.begin_batch(); }
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;
  ~StoreBatch() { store_.end_batch(); }

 private:
  Store& store_;
};

}  // namespace vx
