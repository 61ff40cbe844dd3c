// Event lines, and the log and world hooks the writer borrows while it lives.
#include "script/event_writer.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/world.hpp"

namespace vx::sim {
namespace {

// Sends a log warning, a screen report and a direct event through a listening EventWriter and
// compares the exact JSON lines. The writer lives in an inner block, so the checks after it can
// show that its end restores the earlier log sink and empties the world's on_event.
TEST(EventWriterTest, TurnsLogAndScreenReportsIntoLinesAndGivesTheHooksBack) {
  std::vector<std::string> before;
  log::Sink original =
      log::set_sink([&](LogLevel, std::string_view text) { before.emplace_back(text); });
  World world{1};
  std::ostringstream out;
  {
    EventWriter events(world, out);
    events.listen();
    world.step(0.25);
    log::warning("low \"ammo\"");
    world.report("screen", "game");
    events.emit("print", Json::object().add("value", Json::integer(3)));
  }
  EXPECT_EQ(out.str(),
            "{\"frame\":1,\"time\":0.25,\"event\":\"log\",\"level\":\"warning\",\"text\":\"low "
            "\\\"ammo\\\"\"}\n"
            "{\"frame\":1,\"time\":0.25,\"event\":\"screen\",\"value\":\"game\"}\n"
            "{\"frame\":1,\"time\":0.25,\"event\":\"print\",\"value\":3}\n");
  log::warning("after");
  world.report("screen", "main");
  // The first warning is absent here: a listening writer takes the sink's place and does not pass
  // the text on.
  EXPECT_EQ(before, std::vector<std::string>{"after"});
  EXPECT_FALSE(world.on_event);
  // The test's sink captures a local vector by reference, so it must be removed before that vector
  // goes out of scope.
  log::set_sink(std::move(original));
}

}  // namespace
}  // namespace vx::sim
