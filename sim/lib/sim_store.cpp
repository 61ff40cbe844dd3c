#include "sim/lib/sim_store.hpp"

#include "platform/memory_store.hpp"

namespace vx::sim {

// Temporary until the SQLite store is merged: files are not kept yet.
std::unique_ptr<Store> open_sim_store(const std::string& path, std::string* message) {
  message->clear();
  if (!path.empty()) *message = "store files are not available in this build; using memory";
  return std::make_unique<MemoryStore>();
}

}  // namespace vx::sim
