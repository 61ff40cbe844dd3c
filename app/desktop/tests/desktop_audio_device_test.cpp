// The audio device as the desktop opens it: on a thread of its own, with
// SDL's audio quit there again when no device opens, so that the back end
// does not go on probing for devices for the rest of the run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "app/desktop/audio_device.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace vx::desktop {
namespace {

// Lines logged from any thread: the device reports from its opener thread.
class DesktopAudioDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    old_sink_ = log::set_sink([this](LogLevel level, std::string_view text) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(std::string(log_level_name(level)) + ": " + std::string(text));
    });
    // The window's video holds SDL's events as the program runs: the
    // device's start and end must leave them to it.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    log::set_sink(old_sink_);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }

  std::vector<std::string> audio_lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> audio;
    for (const std::string& line : lines_)
      if (line.find("audio:") != std::string::npos) audio.push_back(line);
    return audio;
  }
  static bool audio_running() { return SDL_WasInit(SDL_INIT_AUDIO) != 0; }
  static bool events_running() { return SDL_WasInit(SDL_INIT_EVENTS) != 0; }

  std::mutex mutex_;
  std::vector<std::string> lines_;
  log::Sink old_sink_;
};

TEST_F(DesktopAudioDevice, TheDummyDriverOpensAndTheMixerIsFedFromThen) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  World world{1};
  AudioSource& music = world.create("Music").add<AudioSource>();
  music.clip = "main_theme";
  music.loop = true;
  music.play();
  {
    AudioDevice device;
    EXPECT_FALSE(device.active());
    device.sync(world);  // before the start: nothing to feed, nothing breaks
    device.start();
    // The game goes on while the device opens: every frame hands the mixer
    // the sources, which it takes only once it is whole.
    while (!device.active() && audio_lines().empty()) device.sync(world);
    device.settle();
    EXPECT_TRUE(device.active());
    EXPECT_TRUE(audio_running());
    for (int frame = 0; frame < 5; ++frame) device.sync(world);
    const std::vector<std::string> audio = audio_lines();
    ASSERT_EQ(audio.size(), 1u);
    EXPECT_EQ(audio[0].rfind("info: audio: dummy at ", 0), 0u) << audio[0];
  }
  EXPECT_FALSE(audio_running()) << "the device closed and SDL's audio quit with it";
  EXPECT_TRUE(events_running());
}

TEST_F(DesktopAudioDevice, ARunThatEndsAtOnceStillClosesTheDeviceItOpens) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    AudioDevice device;
    device.start();
  }
  EXPECT_FALSE(audio_running());
  EXPECT_TRUE(events_running());
  EXPECT_EQ(audio_lines().size(), 1u);
}

struct NoDevice {
  const char* why;
  const char* driver;
  const char* disk_file;  // for SDL's disk driver: where it would write
};

// Each way of having no sound: the game runs silent, says so once, and
// SDL's audio is not left running (ALSA's would keep probing for devices).
TEST_F(DesktopAudioDevice, WithoutADeviceTheGameRunsSilentAndStopsTheProbing) {
  const NoDevice cases[] = {
      {"no such back end", "no-such-back-end", nullptr},
      {"a back end whose device fails to open", "disk", "/nonexistent-directory/sound.raw"},
      {"ALSA on a machine without a sound card", "alsa", nullptr},
  };
  for (const NoDevice& c : cases) {
    SCOPED_TRACE(c.why);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.clear();
    }
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    if (c.disk_file != nullptr) setenv("SDL_DISKAUDIOFILE", c.disk_file, 1);
    World world{1};
    world.create("Music").add<AudioSource>().play();
    {
      AudioDevice device;
      device.start();
      device.settle();
      if (device.active()) {
        // Only where the machine has a sound card that ALSA can open.
        EXPECT_STREQ(c.driver, "alsa") << "a device opened";
        continue;
      }
      EXPECT_FALSE(audio_running());
      device.sync(world);  // silent, and the frame goes on
      const std::vector<std::string> audio = audio_lines();
      ASSERT_EQ(audio.size(), 1u);
      EXPECT_EQ(audio[0].rfind("warning: audio: no audio device (", 0), 0u) << audio[0];
      EXPECT_NE(audio[0].find("); the game runs silent"), std::string::npos) << audio[0];
    }
    EXPECT_FALSE(audio_running());
    EXPECT_TRUE(events_running()) << "SDL's events are the window's, not the audio's to quit";
    unsetenv("SDL_DISKAUDIOFILE");
  }
}

}  // namespace
}  // namespace vx::desktop
