// The mixer follows the scene's audio sources as the game sets them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/client/audio_mixer.hpp"
#include "platform/audio.hpp"
#include "platform/world.hpp"

namespace vx::desktop {
namespace {

// Drives the mixer without an audio device. A test changes the sources of a world, calls sync() so
// that the mixer takes up their state, then counts voices or measures the samples mix() writes. A
// change to a source is therefore followed by a sync() before its effect is checked. The world,
// the mixer and one source are made afresh for each test.
class DesktopMixer : public ::testing::Test {
 protected:
  float loudness(int frames = 2048) {
    // Two floats a frame, one for each stereo channel. The result is the root mean square of the
    // samples; each call also moves playback on, so two calls hear different passages.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer.mix(out.data(), frames);
    float sum = 0;
    for (float s : out) sum += s * s;
    return std::sqrt(sum / static_cast<float>(out.size()));
  }
  World world{1};
  client::AudioMixer mixer{8000};
  // Members are initialised in the order they are declared, so the world must stand above the
  // object and the object above its source.
  Object& obj = world.create("Speaker");
  AudioSource& src = obj.add<AudioSource>();
};

TEST_F(DesktopMixer, PlayPauseResumeStop) {
  src.clip = "battle_theme";
  src.loop = true;
  mixer.sync(world);
  EXPECT_EQ(mixer.voice_count(), 0u) << "nothing plays before play()";
  src.play();
  mixer.sync(world);
  EXPECT_EQ(mixer.playing("battle_theme"), 1);
  EXPECT_GT(loudness(), 0.005f);
  src.pause();
  mixer.sync(world);
  EXPECT_EQ(mixer.playing("battle_theme"), 0);
  // Exactly 0: a paused voice adds nothing to the mix.
  EXPECT_EQ(loudness(), 0);
  src.resume();
  mixer.sync(world);
  EXPECT_EQ(mixer.playing("battle_theme"), 1);
  src.stop();
  mixer.sync(world);
  EXPECT_EQ(mixer.voice_count(), 0u);
}

TEST_F(DesktopMixer, PlayingAgainRestartsAndVolumeFollows) {
  src.clip = "main_theme";
  src.loop = true;
  src.volume = 1;
  src.play();
  mixer.sync(world);
  float full = loudness();
  src.volume = 0.05f;  // a fade's first step
  mixer.sync(world);
  float quiet = loudness();
  // The volume falls to a twentieth, but the two readings hear different passages, so the limit is
  // a looser fifth.
  EXPECT_LT(quiet, full * 0.2f);
  src.play();
  src.play();
  mixer.sync(world);
  EXPECT_EQ(mixer.playing("main_theme"), 1) << "a restart, not a second voice";
}

TEST_F(DesktopMixer, OneShotsPlayOverTheClipAndEnd) {
  src.clip = "gun_normal";
  src.play_clip("click");
  src.play_clip("click");  // two in one frame are heard as one
  mixer.sync(world);
  EXPECT_EQ(mixer.playing("click"), 1);
  EXPECT_EQ(mixer.playing("gun_normal"), 0) << "the clip itself waits for play()";
  loudness(8000);  // a second: the click is over
  mixer.sync(world);
  // The sync() after the sound has run out is enough to free its voice.
  EXPECT_EQ(mixer.voice_count(), 0u);
}

TEST_F(DesktopMixer, ASourceThatGoesAwayFallsSilent) {
  src.clip = "battle_theme";
  src.loop = true;
  src.play();
  mixer.sync(world);
  obj.set_active(false);
  mixer.sync(world);
  EXPECT_EQ(mixer.voice_count(), 0u);
  obj.set_active(true);
  mixer.sync(world);
  // The source was never stopped, so it comes back without another play().
  EXPECT_EQ(mixer.voice_count(), 1u) << "seen again, a playing source plays";
  world.destroy(obj);
  world.step(0.016);
  mixer.sync(world);
  EXPECT_EQ(mixer.voice_count(), 0u);
}

TEST_F(DesktopMixer, ManySoundsStayWithinRange) {
  std::vector<AudioSource*> shooters;
  // Sixty loud sources start at once, so the voices must stay within the mixer's limit and their
  // sum within -1 to 1.
  for (int i = 0; i < 60; ++i) {
    auto& s = world.create("Drovak" + std::to_string(i)).add<AudioSource>();
    s.clip = "drovak_explosion";
    s.play();
  }
  mixer.sync(world);
  EXPECT_LE(mixer.voice_count(), client::AudioMixer::kMaxVoices);
  std::vector<float> out(2048);
  mixer.mix(out.data(), 1024);
  for (float s : out) EXPECT_LE(std::fabs(s), 1.0f);
}

TEST_F(DesktopMixer, EachGroupPlaysUnderThePlayersVolumeAndZeroMutesIt) {
  Object& other = world.create("Jingle");
  AudioSource& effect = other.add<AudioSource>();
  // Both sources loop the same clip, so they differ only in their group; this one keeps the
  // default, which the last check shows to be the effects.
  effect.clip = "battle_theme";
  effect.loop = true;
  src.clip = "battle_theme";
  src.loop = true;
  src.group = AudioGroup::music;
  src.play();
  mixer.sync(world);
  const float music_alone = loudness();
  src.stop();
  effect.play();
  mixer.sync(world);
  const float effect_alone = loudness();
  EXPECT_GT(effect_alone, 0.005f);
  effect.stop();
  src.play();

  world.settings().music_volume = 0;
  mixer.sync(world);
  EXPECT_EQ(mixer.group_gain(AudioGroup::music), 0);
  EXPECT_EQ(mixer.group_gain(AudioGroup::effects), 1);
  EXPECT_EQ(loudness(), 0) << "0 mutes the music";
  EXPECT_EQ(mixer.playing("battle_theme"), 1) << "muted, not stopped";

  world.settings().music_volume = 50;
  mixer.sync(world);
  EXPECT_EQ(mixer.group_gain(AudioGroup::music), 0.5f);
  // A volume of 50 should give about half the loudness; the range from a quarter to three quarters
  // allows for the different passages heard.
  EXPECT_LT(loudness(), music_alone * 0.75f);
  EXPECT_GT(loudness(), music_alone * 0.25f);

  world.settings().effects_volume = 0;
  src.stop();
  effect.play();
  mixer.sync(world);
  EXPECT_EQ(loudness(), 0) << "effects muted, music volume aside";
}

}  // namespace
}  // namespace vx::desktop
