#include "sim/lib/sim_store.hpp"

#include "platform/memory_store.hpp"

namespace vx::sim {

// A build without SQLite (the simulator under node) keeps its store in
// memory; a store file it cannot open is said so, and the run goes on as a
// first start.
std::unique_ptr<Store> open_sim_store(const std::string& path, std::string* message) {
  message->clear();
  if (!path.empty())
    *message = "this build has no SQLite store; " + path + " is not opened, the store is in memory";
  return std::make_unique<MemoryStore>();
}

}  // namespace vx::sim
