#pragma once
// Opens the game's persistent store for the desktop program and the
// simulator. A store file that cannot be read is set aside, byte for byte
// with its journals, under a new name and a fresh one is started, as on a
// first run; one that may not be written is read and nothing of the run is
// kept; when no file can be used at all the game plays on with a store in
// memory. Only another program's database, named by the player, stops the
// game: it is never changed.

#include <memory>
#include <string>

#include "platform/store.hpp"

namespace vx {

// File name of the store in the data directory.
inline constexpr const char* kStoreFileName = "vantorix.db";

// Opens the SQLite store at `path`, or kStoreFileName in data_directory()
// when `path` is empty. Everything worth telling the player (a file set
// aside, a read-only file, the fall-back to memory) is logged and, when
// `message` is given, put there too, one line each; `message` is left empty
// when the store opened cleanly. Returns null (the reason in the log and in
// `message`) when `path` names another program's database.
std::unique_ptr<Store> open_store(const std::string& path, std::string* message);

}  // namespace vx
