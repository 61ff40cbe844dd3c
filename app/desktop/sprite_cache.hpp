#pragma once
// The sprite atlas kept in the data directory between runs: drawing it takes
// longer than the rest of the start-up, and it changes only with the game's
// art. A kept atlas is used only when it was drawn from the same art (its
// content hash says so); anything else is drawn anew and kept again.

#include <memory>
#include <string>

#include "app/client/sprite_atlas.hpp"

namespace vx::desktop {

// The atlas from `directory`'s cache, or drawn (and written there). An empty
// directory keeps nothing. A cache that cannot be written is said once in the
// log and the game goes on.
std::unique_ptr<client::SpriteAtlas> load_sprite_atlas(const std::string& directory);

// The cache's file in `directory`.
std::string sprite_cache_path(const std::string& directory);

}  // namespace vx::desktop
