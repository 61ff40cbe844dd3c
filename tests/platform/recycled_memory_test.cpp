// The engine's recycled blocks: freed blocks come back for the next request
// of their size class, what is kept stays bounded, and scene objects with
// their components, lists, materials and sequences give back every block
// they took, so a copy made again takes no block from the heap.
#include "platform/recycled_memory.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/animator.hpp"
#include "platform/behaviour.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"
#include "platform/render.hpp"
#include "platform/world.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define VX_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_TEST_UNDER_ASAN 1
#endif
#endif

namespace vx {
namespace {

TEST(RecycledMemory, AFreedBlockServesTheNextRequestOfItsSizeClass) {
  struct Case {
    std::size_t freed, asked;
  };
  // Classes are 16 bytes apart: 17 to 32 share one, and so on.
  const Case same_class[] = {{24, 32}, {17, 20}, {1, 16}, {1009, 1024}, {0, 16}};
  for (const Case& c : same_class) {
    void* block = recycled::allocate(c.freed);
    std::memset(block, 0x5a, c.freed);
    recycled::release(block, c.freed);
    void* again = recycled::allocate(c.asked);
    EXPECT_EQ(again, block) << c.freed << " then " << c.asked;
    recycled::release(again, c.asked);
  }
}

TEST(RecycledMemory, OtherSizeClassesAndLargeBlocksDoNotShareBlocks) {
  void* small = recycled::allocate(32);
  recycled::release(small, 32);
  void* next_class = recycled::allocate(33);
  EXPECT_NE(next_class, small);
  recycled::release(next_class, 33);

  const std::size_t kept = recycled::kept_blocks();
  void* large = recycled::allocate(recycled::kLargestBlock + 1);
  recycled::release(large, recycled::kLargestBlock + 1);
  EXPECT_EQ(recycled::kept_blocks(), kept) << "a large block goes back to the heap";
}

TEST(RecycledMemory, WhatIsKeptStaysWithinItsBoundPerClass) {
  constexpr std::size_t kSize = 512;
  const std::size_t most = recycled::kKeptBytesPerClass / kSize;
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < most + 40; ++i) blocks.push_back(recycled::allocate(kSize));
  const std::size_t before = recycled::kept_bytes();
  for (void* b : blocks) recycled::release(b, kSize);
  EXPECT_LE(recycled::kept_bytes() - before, recycled::kKeptBytesPerClass);
  EXPECT_GE(recycled::kept_bytes() - before, recycled::kKeptBytesPerClass - kSize * 40);
}

TEST(RecycledMemory, OverAlignedElementsKeepTheirAlignment) {
  struct alignas(64) Wide {
    char bytes[64];
  };
  recycled::Vector<Wide> wides(3);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wides.data()) % 64, 0u);
}

// A behaviour with a sequence, so its coroutine frame and the list of its
// running sequences are part of the copy.
class Waiter : public Behaviour {
 public:
  void created() override { start_sequence(wait_a_while()); }

 private:
  Sequence wait_a_while() { co_await wait(10); }
};

Prefab figure() {
  Prefab p;
  p.name = "Figure";
  p.build = [](Object& root) {
    root.tag = "Enemy";
    for (const char* name : {"LegL", "LegR", "Torso", "Visor", "Gun", "Muzzle"}) {
      Object& part = root.world().create(name, &root);
      part.add<MeshRenderer>().material->color = {1, 0, 0, 1};
    }
    root.add<Animator>().set_bool("IsWalking", true);
    root.add<Waiter>();
  };
  return p;
}

TEST(RecycledMemory, ACopyRemovedGivesBackEveryBlockItTookAndIsMadeFromThemAgain) {
  World world;
  const Prefab prefab = figure();
  // The first copy fills the world's own lists and the kept blocks.
  world.destroy(world.instantiate(prefab));
  const std::size_t kept = recycled::kept_blocks();
  Object& copy = world.instantiate(prefab);
  world.step(1.0 / 60);
  const std::size_t kept_while_alive = recycled::kept_blocks();
  EXPECT_LT(kept_while_alive + 14, kept)
      << "objects, components, lists, materials and sequences take kept blocks";
  world.destroy(copy);
  EXPECT_EQ(recycled::kept_blocks(), kept) << "and give every one of them back";
}

#if defined(VX_TEST_UNDER_ASAN)
TEST(RecycledMemoryDeathTest, TouchingARemovedObjectIsReportedUnderTheAddressSanitizer) {
  EXPECT_DEATH(
      {
        World world;
        Object& gone = world.create("Gone");
        world.destroy(gone);
        volatile bool active = gone.active_self();
        (void)active;
      },
      "use-after-poison");
}

TEST(RecycledMemoryDeathTest, WritingPastWhatWasAskedIsReportedUnderTheAddressSanitizer) {
  EXPECT_DEATH(
      {
        auto* bytes = static_cast<volatile char*>(recycled::allocate(20));
        bytes[20] = 1;  // the block has 32 bytes; only 20 were asked for
      },
      "use-after-poison");
}
#endif

}  // namespace
}  // namespace vx
