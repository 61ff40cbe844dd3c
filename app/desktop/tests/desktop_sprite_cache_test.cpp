// The sprite atlas kept in the data directory: made once, then read back as
// drawn; anything in the file that is not this art's atlas is drawn anew.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/desktop/sprite_cache.hpp"
#include "platform/log.hpp"

namespace vx::desktop {
namespace {

// Fixture with an empty data directory of its own, named after the process id so that parallel
// runs do not meet, and a log sink that gathers the messages in lines.
class DesktopSpriteCache : public ::testing::Test {
 protected:
  void SetUp() override {
    dir =
        std::filesystem::temp_directory_path() / ("vx-sprite-cache-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The sink captures this fixture, so TearDown must put the old one back before the fixture is
    // destroyed.
    old_sink = log::set_sink([this](LogLevel, std::string_view t) { lines.emplace_back(t); });
  }
  void TearDown() override {
    log::set_sink(old_sink);
    std::filesystem::remove_all(dir);
  }
  std::string cache() const { return sprite_cache_path(dir.string()); }

  // The reference atlas, drawn without any file. It is built on first use and shared by the tests,
  // which spares them drawing it again.
  static const client::SpriteAtlas& drawn() {
    static const client::SpriteAtlas atlas;
    return atlas;
  }
  static void expect_same(const client::SpriteAtlas& a, const client::SpriteAtlas& b) {
    EXPECT_EQ(a.image().width, b.image().width);
    EXPECT_EQ(a.image().height, b.image().height);
    // Compared inside EXPECT_TRUE so that a mismatch does not print whole pixel arrays.
    EXPECT_TRUE(a.image().pixels == b.image().pixels);
    const Rect* x = a.find("PlayerActive");
    const Rect* y = b.find("PlayerActive");
    // A failed assertion returns from this helper only, which is enough to protect the pointers
    // used below.
    ASSERT_TRUE(x != nullptr && y != nullptr);
    EXPECT_EQ(x->x, y->x);
    EXPECT_EQ(x->w, y->w);
  }

  std::filesystem::path dir;
  std::vector<std::string> lines;
  log::Sink old_sink;
};

TEST_F(DesktopSpriteCache, TheFirstStartKeepsTheAtlasAndTheNextReadsItAsDrawn) {
  auto first = load_sprite_atlas(dir.string());
  ASSERT_TRUE(std::filesystem::exists(cache()));
  expect_same(*first, drawn());
  const auto written = std::filesystem::last_write_time(cache());
  auto second = load_sprite_atlas(dir.string());
  expect_same(*second, drawn());
  // A redrawn atlas would have the same pixels, so the unchanged write time is what shows that the
  // file was read.
  EXPECT_EQ(std::filesystem::last_write_time(cache()), written) << "read, not drawn again";
  EXPECT_TRUE(lines.empty());
}

TEST_F(DesktopSpriteCache, AFileThatIsNotThisArtsAtlasIsDrawnAnewAndReplaced) {
  load_sprite_atlas(dir.string());
  std::vector<char> good;
  {
    std::ifstream in(cache(), std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Makes sure that the byte changed at index 8 exists.
  ASSERT_GT(good.size(), 24u);
  struct Case {
    const char* what;
    std::vector<char> bytes;
  };
  std::vector<char> other_art = good, cut = good, longer = good, garbage(good.size(), 'x');
  other_art[8] ^= 1;  // the content hash of other drawings
  cut.resize(good.size() / 2);
  // A single extra byte is enough: the length has to match exactly, not merely suffice.
  longer.push_back(0);
  const Case cases[] = {{"another art's hash", other_art},
                        {"cut short", cut},
                        {"longer than its size", longer},
                        {"not an atlas", garbage},
                        {"empty", {}}};
  for (const Case& c : cases) {
    {
      // The enclosing block closes the stream, so the bytes are on disk before the atlas is
      // loaded.
      std::ofstream out(cache(), std::ios::binary | std::ios::trunc);
      out.write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
    }
    auto atlas = load_sprite_atlas(dir.string());
    expect_same(*atlas, drawn());
    std::ifstream in(cache(), std::ios::binary);
    std::vector<char> now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Drawing anew is not enough; the file must again equal the first one byte for byte, or each
    // start would draw it again.
    EXPECT_TRUE(now == good) << c.what << ": the kept file is made good again";
  }
}

TEST_F(DesktopSpriteCache, WithoutAPlaceToKeepItTheAtlasIsDrawnAndTheGameGoesOn) {
  auto atlas = load_sprite_atlas((dir / "missing" / "deeper").string());
  expect_same(*atlas, drawn());
  // Failing to keep the file costs one log message and no more: the atlas above is complete.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("could not be kept"), std::string::npos) << lines[0];
  auto none = load_sprite_atlas("");
  expect_same(*none, drawn());
}

TEST(DesktopSpriteHash, ChangesWithTheCellSize) {
  // Two calls must agree, or a kept file would never match on the next start.
  EXPECT_EQ(client::SpriteAtlas::content_hash(), client::SpriteAtlas::content_hash());
  EXPECT_NE(client::SpriteAtlas::content_hash(64), client::SpriteAtlas::content_hash(128));
}

}  // namespace
}  // namespace vx::desktop
