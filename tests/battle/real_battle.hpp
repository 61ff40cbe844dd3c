#pragma once
// The application opened straight into a battle, as a player gets it: the
// squad 0, 1, 2, no quick guide, the trooper on the field.

#include <gtest/gtest.h>

#include <cstdint>

#include "content/application.hpp"
#include "platform/memory_store.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"
#include "scenes/scene_controller.hpp"
#include "state/the_variables.hpp"

namespace vx::test {

class RealBattle : public ::testing::Test {
 protected:
  explicit RealBattle(std::uint64_t seed) : world(seed) {}

  void SetUp() override {
    reset_the_variables();
    start_application(world, store);
    run(1.1);
    TheVariables::squad = {0, 1, 2};
    TheVariables::squadstatus = {1, 1, 1};
    TheVariables::guide = 0;
    world.find("SceneController")->get<SceneController>()->GameScene();
    run(0.3);
  }
  void run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) world.step(1.0 / 60.0);
  }
  // A finger's tap: down in one frame, up in the next.
  void tap_at(Vec2 at) {
    world.input().set_pointer(at, true);
    world.step(1.0 / 60.0);
    world.input().set_pointer(at, false);
    world.step(1.0 / 60.0);
  }
  Vec2 centre_of(const char* control) {
    Object* o = world.find(control);
    EXPECT_NE(o, nullptr) << control;
    return o != nullptr ? o->get<Button>()->rect().center() : Vec2{-1, -1};
  }
  void tap(const char* control) { tap_at(centre_of(control)); }

  World world;
  MemoryStore store;
};

}  // namespace vx::test
