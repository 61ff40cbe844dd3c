#pragma once
// The game's sound in a browser: the shared mixer, pulled by a WebAudio
// node on the page's thread. Browsers start sound only after a gesture, so
// the output starts at the first tap, click or key; until then, and where the
// browser has no WebAudio, the game runs silent and otherwise the same.
// The clips are made before the first screen, one browser frame after
// another (`prepare`), so that no frame of the game stalls on the synthesiser
// and the page stays responsive while it works.

#include <vector>

#include "app/client/audio_mixer.hpp"

namespace vx {
class World;
}

namespace vx::web {

class WebAudio {
 public:
  WebAudio();
  ~WebAudio();
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  // Makes clips for about `budget_ms` milliseconds; false once all are made.
  bool prepare(double budget_ms);
  // Once a frame after the world's step: the sources' state to the mixer.
  void sync(const World& world);
  // The page's audio callback: `frames` stereo frames, interleaved, into a
  // buffer the mixer owns (valid until the next call).
  float* fill(int frames);

  static constexpr int kSampleRate = 44100;

 private:
  client::AudioMixer mixer_{kSampleRate};
  std::vector<float> buffer_;
};

}  // namespace vx::web
