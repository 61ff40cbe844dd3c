/*
 * Drives BrowserStore over an in-memory map that plays the browser's storage, and checks both what
 * the store returns and the text it leaves behind. A test opens a store on a FakeStorage and
 * changes keys, then inspects the item under kStoreItem or opens a second store on the same
 * storage, which stands for a page reload. The fake's write count and its refusal switch show when
 * the store writes and how it carries on when it cannot.
 */
#include "app/web/browser_store.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace vx::web {
namespace {

// The browser's storage as the store sees it; it can refuse writes and it
// counts them.
class FakeStorage : public ItemStorage {
 public:
  std::optional<std::string> read(const std::string& name) override {
    auto it = items.find(name);
    if (it == items.end()) return std::nullopt;
    return it->second;
  }
  bool write(const std::string& name, const std::string& text) override {
    // Counted before the refusal, so a rejected attempt shows in the count too; the check that the
    // store does not retry depends on this.
    ++writes;
    if (refuse) return false;
    items[name] = text;
    return true;
  }
  std::map<std::string, std::string> items;
  int writes = 0;
  bool refuse = false;
};

// Floats are compared by their bits because == holds -0.0f and 0.0f equal and would miss a lost
// sign. The copy through memcpy keeps within the aliasing rules.
std::uint32_t bits_of(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

TEST(BrowserStore, EveryValueReadsBackExactlyAfterARestart) {
  FakeStorage storage;
  // Tab, newline and backslash have a meaning in the stored text, and 0xff 0xfe is not valid
  // UTF-8. The final zero byte is appended as a char, since a string built from a literal ends at
  // its first zero.
  const std::string odd_bytes = std::string("tab\there\nnew \\ back \xff\xfe \x01 end") + '\0';
  // Values that a decimal round trip easily spoils: 0.1f has no exact binary form, zero carries a
  // sign, and 1e-42f is subnormal.
  const float floats[] = {0.1f, -0.0f, 1e-42f, std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity()};
  {
    std::string message;
    auto store = BrowserStore::open(storage, &message);
    EXPECT_EQ(message, "");
    store->set_int("VX_version", 3);
    store->set_int("VX_min", std::numeric_limits<int>::min());
    for (int i = 0; i < 5; ++i) store->set_float("VX_f" + std::to_string(i), floats[i]);
    store->set_string("VX_odd", odd_bytes);
    store->set_string("key with\ttab", "");
    store->set_int("VX_version", 4);  // rewritten, keeps its place
  }
  std::string message;
  auto again = BrowserStore::open(storage, &message);
  EXPECT_EQ(message, "");
  EXPECT_EQ(again->get_int("VX_version"), 4);
  EXPECT_EQ(again->get_int("VX_min"), std::numeric_limits<int>::min());
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(bits_of(again->get_float("VX_f" + std::to_string(i))), bits_of(floats[i])) << i;
  EXPECT_EQ(again->get_string("VX_odd"), odd_bytes);
  EXPECT_EQ(again->type_of("key with\ttab"), StoreType::string_value);
  EXPECT_EQ(again->type_of("VX_version"), StoreType::int_value);
  EXPECT_EQ(again->get_string("VX_version"), "");  // another type reads as the default
  // The item is ASCII (browser storage holds text, not bytes), one key a
  // line in the order first written.
  const std::string& item = storage.items.at(kStoreItem);
  for (unsigned char c : item) EXPECT_TRUE(c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7f));
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // VX_version shows 4 yet still stands before VX_min.
  EXPECT_EQ(item.rfind("vantorix-store 1\ni\tVX_version\t4\ni\tVX_min\t", 0), 0u) << item;
}

TEST(BrowserStore, ABattleSaveIsOneWriteAtTheEndOfItsBatch) {
  FakeStorage storage;
  std::string message;
  auto store = BrowserStore::open(storage, &message);
  store->set_string("VX_status", "Playing");
  const std::string before = storage.items.at(kStoreItem);
  // The unbatched change above has already been written, so from here the whole batch may add just
  // one write.
  const int writes = storage.writes;
  {
    StoreBatch save(*store);
    store->set_string("VX_status", "Saved");
    {
      // The inner batch ends while the outer one is still open, and the item must not change then:
      // the end of the outermost batch is what writes.
      StoreBatch nested(*store);
      store->set_float("VX_tropperX", 12.5f);
    }
    // A tab closed here finds the old snapshot whole.
    EXPECT_EQ(storage.items.at(kStoreItem), before);
    EXPECT_EQ(store->get_string("VX_status"), "Saved");  // visible at once
  }
  EXPECT_EQ(storage.writes, writes + 1);
  auto again = BrowserStore::open(storage, &message);
  EXPECT_EQ(again->get_string("VX_status"), "Saved");
  EXPECT_EQ(again->get_float("VX_tropperX"), 12.5f);
}

TEST(BrowserStore, AnUnreadableItemIsSetAsideUntouchedAndTheGameStartsAfresh) {
  std::string valid;
  {
    FakeStorage storage;
    std::string message;
    auto store = BrowserStore::open(storage, &message);
    store->set_int("VX_version", 3);
    store->set_string("VX_status", "Saved");
    store->set_float("VX_tropperX", 3.5f);
    valid = storage.items.at(kStoreItem);
  }
  // A valid text has a header line, one tab-separated line of type, key and value for each key,
  // and a last line "end" with the number of keys. The closing count and its newline are what let
  // a cut text be told from a whole one.
  std::vector<std::string> broken = {
      "",
      "not a store",
      "vantorix-store 2\nend 0\n",
      "vantorix-store 1\nx\tVX_a\t1\nend 1\n",              // unknown type
      "vantorix-store 1\ni\tVX_a\t1\ni\tVX_a\t2\nend 2\n",  // a key twice
      "vantorix-store 1\ni\tVX_a\t99999999999\nend 1\n",    // beyond an int
      "vantorix-store 1\nf\tVX_a\t3f8\nend 1\n",            // short float bits
      "vantorix-store 1\ns\tVX_a\tbad \\x4\nend 1\n",       // cut escape
      "vantorix-store 1\ns\tVX_a\tok\nend 2\n",             // count does not match
      "vantorix-store 1\ns\tVX_a\tok\nend 1\ntrailing\n",
  };
  // Cut anywhere, even at a line's end, the text is refused whole.
  for (std::size_t cut = 0; cut < valid.size(); ++cut) broken.push_back(valid.substr(0, cut));

  for (const std::string& text : broken) {
    FakeStorage storage;
    storage.items[kStoreItem] = text;
    // Number 1 is taken, so the store has to find the next free name, 2, and leave the older copy
    // alone.
    storage.items[std::string(kStoreItem) + ".unreadable-1"] = "an older one";
    std::string message;
    auto store = BrowserStore::open(storage, &message);
    const std::string aside = std::string(kStoreItem) + ".unreadable-2";
    // Stops the test here if the copy is missing, because at() on the next line would throw.
    ASSERT_TRUE(storage.items.count(aside)) << text;
    EXPECT_EQ(storage.items.at(aside), text);
    EXPECT_EQ(storage.items.at(std::string(kStoreItem) + ".unreadable-1"), "an older one");
    EXPECT_NE(message.find("set aside as vantorix.store.unreadable-2"), std::string::npos);
    EXPECT_TRUE(store->keys().empty()) << text;
    EXPECT_TRUE(store->keeps_progress());
    store->set_int("VX_version", 3);  // the game writes its first-run keys
    std::string reopened;
    EXPECT_EQ(BrowserStore::open(storage, &reopened)->get_int("VX_version"), 3);
    EXPECT_EQ(reopened, "");
  }
}

TEST(BrowserStore, StorageThatRefusesWritesIsSaidOnceAndTheGamePlaysOnFromMemory) {
  FakeStorage storage;
  storage.items[kStoreItem] = "vantorix-store 1\ni\tVX_version\t3\nend 1\n";
  std::string message;
  auto store = BrowserStore::open(storage, &message);
  // Refusal begins after the opening, so the first write to fail is the one set_int makes.
  storage.refuse = true;
  store->set_int("VX_guide", 1);
  EXPECT_FALSE(store->keeps_progress());
  EXPECT_NE(store->take_notice().find("progress will not be kept"), std::string::npos);
  // Taking the notice also clears it, so a caller that asks again does not repeat it to the
  // player.
  EXPECT_EQ(store->take_notice(), "");
  // Read after the failed write, so an equal count later means that no further attempt was made.
  const int writes = storage.writes;
  store->set_string("VX_status", "Saved");
  EXPECT_EQ(storage.writes, writes);  // no retry on every change
  EXPECT_EQ(store->get_int("VX_guide"), 1);
  EXPECT_EQ(store->get_string("VX_status"), "Saved");
  EXPECT_EQ(storage.items.at(kStoreItem), "vantorix-store 1\ni\tVX_version\t3\nend 1\n");

  // An unreadable item that cannot even be set aside is left as it is.
  FakeStorage full;
  full.items[kStoreItem] = "garbage";
  full.refuse = true;
  // Setting aside needs a write of its own, which fails here. The item is then the only copy of
  // those bytes, so later changes stay in memory.
  auto fallback = BrowserStore::open(full, &message);
  EXPECT_NE(message.find("progress will not be kept"), std::string::npos);
  fallback->set_int("VX_version", 3);
  EXPECT_EQ(full.items.at(kStoreItem), "garbage");
  EXPECT_EQ(fallback->get_int("VX_version"), 3);
}

}  // namespace
}  // namespace vx::web
