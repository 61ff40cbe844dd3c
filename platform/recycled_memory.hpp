#pragma once
// Memory that the engine keeps for reuse. Scene objects, their components,
// their lists, their materials and their sequences come and go all battle
// long (a Drovak enters as a small tree of objects with a dozen components
// and leaves seven seconds after it falls); their blocks are not handed
// back to the heap but kept by size, and the next request of that size
// takes the one freed last. Once a battle has seen its largest crowd,
// making and removing objects allocates nothing.
//
// Blocks are sorted into size classes 16 bytes apart up to kLargestBlock;
// larger requests, and requests for more than the default alignment, go to
// the heap as usual. Each class keeps at most kKeptBytesPerClass bytes of
// freed blocks; past that a freed block goes back to the heap, so what is
// kept stays bounded whatever a program does. Under the address sanitizer a
// kept block is poisoned until it is handed out again, so a read or write
// through a stale pointer is still reported until the block serves again,
// and the unused tail of a block stays poisoned too.
//
// Single-threaded, as the engine is: only the game's thread makes and
// removes scene objects.

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace vx::recycled {

inline constexpr std::size_t kGranule = 16;
inline constexpr std::size_t kLargestBlock = 1024;
inline constexpr std::size_t kKeptBytesPerClass = 256 * 1024;

// A block of at least `size` bytes with the default new alignment. Never
// null: throws std::bad_alloc as operator new does.
void* allocate(std::size_t size);
// Takes back a block from allocate(size), with the same size.
void release(void* block, std::size_t size) noexcept;

// Freed blocks kept for reuse, and their bytes (for tests and reports).
std::size_t kept_blocks();
std::size_t kept_bytes();

// A standard allocator over the recycled blocks, for the containers of
// scene objects and components.
template <class T>
class Allocator {
 public:
  using value_type = T;

  Allocator() noexcept = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
      return static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t{alignof(T)}));
    } else {
      return static_cast<T*>(recycled::allocate(n * sizeof(T)));
    }
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
      ::operator delete (p, std::align_val_t{alignof(T)});
    } else {
      recycled::release(p, n * sizeof(T));
    }
  }

  friend bool operator==(const Allocator&, const Allocator&) noexcept { return true; }
};

// A vector whose room is recycled.
template <class T>
using Vector = std::vector<T, Allocator<T>>;

// A shared object whose block (with the count beside it) is recycled.
template <class T, class... Args>
std::shared_ptr<T> make_shared(Args&&... args) {
  return std::allocate_shared<T>(Allocator<T>(), std::forward<Args>(args)...);
}

// Class-specific allocation functions for a type whose every instance
// should come from the recycled blocks: a class derives from this (or its
// base does) and its new-expressions and deletes use them. The size given
// to delete is that of the object's own class, through a virtual
// destructor where there is one.
struct Recycled {
  static void* operator new(std::size_t size) { return recycled::allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { recycled::release(p, size); }
  // Over-aligned classes are rare; they go to the heap as usual, so their
  // alignment is never lost. Blocks go back through the unsized forms:
  // clang declares the sized ones only when asked to.
  static void* operator new(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
  }
  static void operator delete(void* p, std::size_t, std::align_val_t alignment) noexcept {
    ::operator delete(p, alignment);
  }
};

}  // namespace vx::recycled
