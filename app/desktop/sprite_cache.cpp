/*
 * Loads the sprite atlas from a file when its stored hash matches the current art, and otherwise
 * draws it and tries to store it for the next start. Reading treats every mismatch alike, by
 * returning null, so a damaged or outdated file simply leads to a redraw that replaces it.
 */
#include "app/desktop/sprite_cache.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/log.hpp"

namespace vx::desktop {
namespace {

// The file: this magic, the content hash, width and height, then the RGBA
// pixels row by row.
constexpr char kMagic[8] = {'V', 'X', 'S', 'P', 'R', 'T', '0', '1'};
// 24 bytes: the hash starts at 8, the width at 16 and the height at 20. Reader and writer both
// rely on these offsets and on the machine's own byte order.
constexpr std::size_t kHeader = sizeof kMagic + 8 + 4 + 4;

// Copies the bytes because the header buffer need not be aligned for T.
template <typename T>
T read_number(const char* at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

std::unique_ptr<client::SpriteAtlas> read_cache(const std::string& path, std::uint64_t hash) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  char header[kHeader];
  if (!in.read(header, kHeader) || std::memcmp(header, kMagic, sizeof kMagic) != 0 ||
      read_number<std::uint64_t>(header + 8) != hash)
    return nullptr;
  client::RgbaImage image;
  image.width = read_number<std::int32_t>(header + 16);
  image.height = read_number<std::int32_t>(header + 20);
  // Checked before the resize, since these sizes come from the file and decide how much memory is
  // taken.
  if (image.width <= 0 || image.height <= 0 || image.width > 8192 || image.height > 8192)
    return nullptr;
  image.pixels.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.height) * 4);
  // The pixels must fill the rest of the file exactly; a short file or a single extra byte rejects
  // it.
  if (!in.read(reinterpret_cast<char*>(image.pixels.data()),
               static_cast<std::streamsize>(image.pixels.size())) ||
      in.peek() != std::char_traits<char>::eof())
    return nullptr;
  return client::SpriteAtlas::from_image(std::move(image));
}

bool write_cache(const std::string& path, std::uint64_t hash, const client::RgbaImage& image) {
  // Written beside and renamed over, so a reader never sees half a file.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    const auto w = static_cast<std::int32_t>(image.width);
    const auto h = static_cast<std::int32_t>(image.height);
    out.write(kMagic, sizeof kMagic);
    out.write(reinterpret_cast<const char*>(&hash), sizeof hash);
    out.write(reinterpret_cast<const char*>(&w), sizeof w);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(image.pixels.data()),
              static_cast<std::streamsize>(image.pixels.size()));
    // Closing flushes the last bytes, so the check after it also catches a disk that filled up
    // late.
    out.close();
    if (!out) {
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string sprite_cache_path(const std::string& directory) {
  return directory + "/sprite-atlas.cache";
}

std::unique_ptr<client::SpriteAtlas> load_sprite_atlas(const std::string& directory) {
  // With no directory the atlas is drawn without touching the disk.
  if (directory.empty()) return std::make_unique<client::SpriteAtlas>();
  const std::string path = sprite_cache_path(directory);
  const std::uint64_t hash = client::SpriteAtlas::content_hash();
  if (auto kept = read_cache(path, hash)) return kept;
  auto drawn = std::make_unique<client::SpriteAtlas>();
  if (!write_cache(path, hash, drawn->image()))
    log::warning("the sprite atlas could not be kept in " + path +
                 "; it is drawn anew at every start");
  return drawn;
}

}  // namespace vx::desktop
