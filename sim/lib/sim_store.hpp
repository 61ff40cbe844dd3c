#pragma once
// The simulator's store: in memory unless a file is named, so that runs
// leave nothing behind; two runs on one file are a restart of the game.

#include <memory>
#include <string>

#include "platform/store.hpp"

namespace vx::sim {

// A memory store for an empty path, else the SQLite store in that file
// (created when missing). A file that cannot be read is handled as the game
// handles it; what happened is put in `message` (empty when all went well).
// Null when the file is another program's database, which is left as it is.
std::unique_ptr<Store> open_sim_store(const std::string& path, std::string* message);

}  // namespace vx::sim
