// A warmed-up view leaves no first-time work for a battle: whatever the
// quality level, and whatever the battle brings (blasts, the shield, the
// cloak, a full field), no frame makes buffers, builds meshes or uses a
// drawing state for the first time. On a software rasteriser each of those
// costs a frame several milliseconds.
#include <gtest/gtest.h>

#include <memory>

#include "app/client/game_view.hpp"
#include "app/desktop/tests/offscreen_gl.hpp"
#include "bench/load/battle_load.hpp"
#include "content/application.hpp"
#include "platform/memory_store.hpp"
#include "platform/world.hpp"
#include "state/the_variables.hpp"

namespace vx::desktop::testing {
namespace {

struct FirstTimeWork {
  long long first_draws = 0, buffers_made = 0, meshes_built = 0;
};

FirstTimeWork between(const client::DrawWork& a, const client::DrawWork& b) {
  return {b.first_draws - a.first_draws, b.buffers_made - a.buffers_made,
          b.meshes_built - a.meshes_built};
}

// Plays into a battle and through it, stepping the quality level up the
// whole ladder and back down while the field fills and every power-up is
// taken, and returns the first-time work of the battle's frames.
FirstTimeWork battle_through_every_level(bool warmed_up) {
  OffscreenGl gl;
  EXPECT_TRUE(gl.open(320, 180)) << "no offscreen OpenGL: " << gl.error;
  client::GameView view;
  std::string error;
  EXPECT_TRUE(view.init(gl.window.es(), client::FontAtlas::default_directory(),
                        std::make_unique<client::SpriteAtlas>(), error))
      << error;
  reset_the_variables();
  MemoryStore store;
  World world{1};
  start_application(world, store);
  view.prepare_levels(world.quality());
  if (warmed_up) view.warm_up(world.quality(), gl.width, gl.height);
  bench::BattleLoad battle(world);
  auto frame = [&](int n) {
    battle.before_frame(n);
    world.step(1.0 / 60);
    view.collect(world);
    view.draw(world, gl.width, gl.height);
  };
  // The menu draws at the lowest level until the battle opens.
  world.quality().fix_level(0);
  int n = 1;
  for (; world.find_with_tag("Player") == nullptr && n < 300; ++n) frame(n);
  EXPECT_NE(world.find_with_tag("Player"), nullptr) << "the battle opened";
  const client::DrawWork at_start = view.work();
  const int top = world.quality().count() - 1;
  const int ladder[] = {0, 1, 2, 3, 2, 1, 0, 3, 0};
  for (int level : ladder) {
    world.quality().fix_level(std::min(level, top));
    for (int i = 0; i < 120; ++i, ++n) frame(n);
  }
  EXPECT_TRUE(battle.ready()) << "the field filled";
  reset_the_variables();
  return between(at_start, view.work());
}

TEST(DesktopWarmUp, ABattleThroughEveryLevelDoesNoFirstTimeWork) {
  const FirstTimeWork work = battle_through_every_level(true);
  EXPECT_EQ(work.first_draws, 0) << "drawing states first used in the battle";
  EXPECT_EQ(work.buffers_made, 0) << "buffers made in the battle";
  EXPECT_EQ(work.meshes_built, 0) << "meshes built in the battle";
}

// Without the warm-up the same battle does that work in its frames: the
// counts above can see it.
TEST(DesktopWarmUp, WithoutItTheBattleMakesBuffersAtLevelChanges) {
  const FirstTimeWork work = battle_through_every_level(false);
  EXPECT_GT(work.first_draws, 0);
  EXPECT_GT(work.buffers_made, 0);
}

}  // namespace
}  // namespace vx::desktop::testing
