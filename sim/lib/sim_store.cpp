#include "sim/lib/sim_store.hpp"

#include "app/store/open_store.hpp"
#include "platform/memory_store.hpp"

namespace vx::sim {

std::unique_ptr<Store> open_sim_store(const std::string& path, std::string* message) {
  message->clear();
  // The game's own opening with an empty path would use the player's data
  // directory; a simulation never touches it unless told to.
  if (path.empty()) return std::make_unique<MemoryStore>();
  return open_store(path, message);
}

}  // namespace vx::sim
