#pragma once
// File operations around the store file: making it private to the player,
// telling whether it may be written, and setting aside a file that cannot be read so that nothing
// in it is lost.

#include <string>

namespace vx {

// Makes an empty file at `path`, readable and writable by its owner only,
// unless something is there already. False, with the reason, when the file
// cannot be made (directory missing or not writable).
bool ensure_owner_only_file(const std::string& path, std::string* error);

// Takes every permission beyond the owner's reading and writing away from
// the file at `path` and the journals beside it. False, with the reason,
// when they cannot be changed (the file belongs to someone else).
bool tighten_to_owner_only(const std::string& path, std::string* error);

// Whether the file at `path` can be written and its journals made beside it;
// when not, `why` says which is refused.
bool may_write_store(const std::string& path, std::string* why);

// Moves the file at `path`, and the journal files SQLite keeps next to it
// ("-wal", "-journal", "-shm"), to `path`.unreadable-<UTC time>, adding a
// number when that name is taken so that an earlier set-aside file is never
// overwritten. Returns the new name, or empty (with the reason) when the file
// or one of its journals cannot be moved.
std::string set_aside_file(const std::string& path, std::string* error);

}  // namespace vx
