#include <gtest/gtest.h>

#include "platform/world.hpp"

TEST(World, Builds) { vx::World w; }
