#pragma once
// The page's localStorage as the browser store's item storage. Storage the
// browser withholds (private browsing, a blocked origin, a full quota) reads
// as nothing and refuses writes; it never throws into the game.

#include "app/web/browser_store.hpp"

namespace vx::web {

class LocalStorage : public ItemStorage {
 public:
  std::optional<std::string> read(const std::string& name) override;
  bool write(const std::string& name, const std::string& text) override;
};

}  // namespace vx::web
