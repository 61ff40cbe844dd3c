#include "platform/recycled_memory.hpp"

#include <algorithm>
#include <array>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VX_POISON_KEPT_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define VX_POISON_KEPT_BLOCKS 1
#endif
#endif

namespace vx::recycled {
namespace {

constexpr std::size_t kClasses = kLargestBlock / kGranule;

// The kept blocks of a class are listed beside them rather than linked
// through their first bytes: a kept block is poisoned whole under the
// address sanitizer, and its leak check neither reads poisoned memory nor
// so sees a block listed only there as still owned.
struct SizeClass {
  void** kept = nullptr;
  std::size_t count = 0;
  std::size_t room = 0;
};

// Plain data with no destructor: objects destroyed while the program ends
// (a world held by a static) still find their class.
std::array<SizeClass, kClasses> g_classes{};

constexpr std::size_t class_of(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }
constexpr std::size_t block_size(std::size_t size_class) { return (size_class + 1) * kGranule; }
constexpr std::size_t most_kept(std::size_t size_class) {
  return kKeptBytesPerClass / block_size(size_class);
}

// What the program may touch of a block: its first `size` bytes while it is
// handed out, nothing while it is kept.
void poison(void* block, std::size_t size) {
#if defined(VX_POISON_KEPT_BLOCKS)
  __asan_poison_memory_region(block, size);
#else
  (void)block;
  (void)size;
#endif
}

void unpoison(void* block, std::size_t size) {
#if defined(VX_POISON_KEPT_BLOCKS)
  __asan_unpoison_memory_region(block, size);
#else
  (void)block;
  (void)size;
#endif
}

// Makes room in the list for one more kept block; false when the heap has
// none to give, and the block goes back to it instead.
bool grow(SizeClass& sc, std::size_t most) {
  const std::size_t room = std::min(most, sc.room == 0 ? std::size_t{16} : sc.room * 2);
  auto* kept = static_cast<void**>(::operator new(room * sizeof(void*), std::nothrow));
  if (kept == nullptr) return false;
  std::copy(sc.kept, sc.kept + sc.count, kept);
  ::operator delete(sc.kept);
  sc.kept = kept;
  sc.room = room;
  return true;
}

}  // namespace

void* allocate(std::size_t size) {
  if (size > kLargestBlock) return ::operator new(size);
  const std::size_t c = class_of(size);
  SizeClass& sc = g_classes[c];
  void* block = sc.count > 0 ? sc.kept[--sc.count] : ::operator new(block_size(c));
  // Only the bytes asked for may be touched: the rest of the block too
  // reports an overflow.
  poison(block, block_size(c));
  unpoison(block, size == 0 ? 1 : size);
  return block;
}

void release(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (size > kLargestBlock) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = class_of(size);
  SizeClass& sc = g_classes[c];
  const std::size_t most = most_kept(c);
  if (sc.count == most || (sc.count == sc.room && !grow(sc, most))) {
    unpoison(block, block_size(c));
    ::operator delete(block);
    return;
  }
  sc.kept[sc.count++] = block;
  poison(block, block_size(c));
}

std::size_t kept_blocks() {
  std::size_t n = 0;
  for (const SizeClass& sc : g_classes) n += sc.count;
  return n;
}

std::size_t kept_bytes() {
  std::size_t bytes = 0;
  for (std::size_t c = 0; c < kClasses; ++c) bytes += g_classes[c].count * block_size(c);
  return bytes;
}

}  // namespace vx::recycled
