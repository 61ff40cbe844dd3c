#pragma once
// The persistent store in a browser: every key of the game in one item of the
// browser's storage, rewritten whole after each change. One item is one
// write, so a tab closed in the middle of a battle save leaves the old
// snapshot or the new one, never a mix; a battle save's batch is written once
// at its end.
//
// The item is plain ASCII text, one key a line, so a player can read it in
// the browser's developer tools:
//   vantorix-store 1
//   i<TAB>VX_version<TAB>3
//   f<TAB>VX_tropperX<TAB>41a00000        (the float's bits, exact)
//   s<TAB>VX_status<TAB>Paused\x09...     (bytes outside printable ASCII as \xHH)
//   end 3                                  (the number of keys: a cut text is refused)

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/memory_store.hpp"
#include "platform/store.hpp"

namespace vx::web {

// Where the browser keeps named text items (localStorage in the page, a map
// in the tests).
class ItemStorage {
 public:
  virtual ~ItemStorage() = default;
  virtual std::optional<std::string> read(const std::string& name) = 0;
  // False when the browser refuses the write (storage full, private mode).
  virtual bool write(const std::string& name, const std::string& text) = 0;
};

// The name of the game's item.
inline constexpr const char* kStoreItem = "vantorix.store";

// The text of a store's values, keys in the order first written.
std::string encode_store(const MemoryStore& values);
// Reads the text back into `values` (left empty on failure); false when the
// text is not a store this game wrote.
bool decode_store(const std::string& text, MemoryStore* values);

class BrowserStore : public Store {
 public:
  // Loads the game's item. An item that cannot be read is set aside under a
  // new name (kStoreItem + ".unreadable-N"), untouched, and the game starts
  // as on a first run. What the player should know is logged and put in
  // `message`, which is left empty when all went well.
  static std::unique_ptr<BrowserStore> open(ItemStorage& storage, std::string* message);

  bool has(const std::string& key) const override;
  int get_int(const std::string& key) const override;
  float get_float(const std::string& key) const override;
  std::string get_string(const std::string& key) const override;
  void set_int(const std::string& key, int value) override;
  void set_float(const std::string& key, float value) override;
  void set_string(const std::string& key, const std::string& value) override;
  void delete_all() override;
  std::vector<std::string> keys() const override;
  StoreType type_of(const std::string& key) const override;
  void begin_batch() override;
  void end_batch() override;

  // False once the browser refused a write: the game plays on from memory
  // and progress is not kept.
  bool keeps_progress() const { return keeps_progress_; }
  // The line to show the player when progress stopped being kept; empty
  // otherwise. Taken once.
  std::string take_notice();

 private:
  explicit BrowserStore(ItemStorage& storage) : storage_(storage) {}
  void changed();
  void flush();

  ItemStorage& storage_;
  MemoryStore values_;
  int batch_depth_ = 0;
  bool dirty_ = false;
  bool keeps_progress_ = true;
  std::string notice_;
};

}  // namespace vx::web
