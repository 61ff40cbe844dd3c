#pragma once
// A memory store that also records what happens to it, in order: every
// write by key and every opening and closing of a batch.

#include <string>
#include <vector>

#include "platform/memory_store.hpp"

namespace vx::test {

class RecordingStore : public MemoryStore {
 public:
  std::vector<std::string> events;

  void set_int(const std::string& key, int value) override {
    events.push_back(key);
    MemoryStore::set_int(key, value);
  }
  void set_float(const std::string& key, float value) override {
    events.push_back(key);
    MemoryStore::set_float(key, value);
  }
  void set_string(const std::string& key, const std::string& value) override {
    events.push_back(key);
    MemoryStore::set_string(key, value);
  }
  void begin_batch() override { events.push_back("begin"); }
  void end_batch() override { events.push_back("end"); }

  // How many times `key` was written.
  int writes_of(const std::string& key) const {
    int n = 0;
    for (const std::string& e : events) n += e == key ? 1 : 0;
    return n;
  }
};

}  // namespace vx::test
