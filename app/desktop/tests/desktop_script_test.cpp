// Loading a script for the window: a file that cannot be read is the same
// script error as in the simulator, never an empty script that passes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/client/script_player.hpp"
#include "platform/world.hpp"
#include "script/script_runner.hpp"

namespace vx::desktop {
namespace {

TEST(DesktopScript, AScriptThatCannotBeReadIsAScriptError) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vx_desktop_script_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    std::filesystem::path path;
    const char* says;
  } cases[] = {
      {dir, "Is a directory"},
      {dir / "missing.vxs", "No such file or directory"},
  };
  for (const Case& c : cases) {
    World world(1);
    std::ostringstream events;
    std::string error;
    int exit_code = 0;
    EXPECT_EQ(client::ScriptPlayer::load(c.path.string(), world, events, error, exit_code), nullptr)
        << c.path;
    EXPECT_EQ(exit_code, sim::kExitScriptError) << c.path;
    EXPECT_NE(error.find("cannot read the script " + c.path.string() + ": " + c.says),
              std::string::npos)
        << error;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vx::desktop
