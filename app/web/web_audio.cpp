#include "app/web/web_audio.hpp"

#include <emscripten.h>

#include "platform/log.hpp"

namespace vx::web {
namespace {

WebAudio* g_audio = nullptr;

// Builds the page's audio graph once the first gesture has come: a context
// at the mixer's rate (the browser resamples to the device) and a script
// node that asks the mixer for each block. Returns 0 without WebAudio.
// clang-format off
EM_JS(int, web_audio_install, (int rate), {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  const start = () => {
    if (Module.vxAudio) {
      if (Module.vxAudio.state !== 'running') Module.vxAudio.resume();
      return;
    }
    let context;
    try {
      context = new Context({sampleRate : rate});
    } catch (e) {
      context = new Context();
    }
    const node = context.createScriptProcessor(2048, 0, 2);
    node.onaudioprocess = (event) => {
      const out = event.outputBuffer;
      const frames = out.length;
      const left = out.getChannelData(0), right = out.getChannelData(1);
      const ptr = Module._vx_web_audio_fill(frames);
      if (!ptr) {
        left.fill(0);
        right.fill(0);
        return;
      }
      const samples = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + 2 * frames);
      for (let i = 0; i < frames; ++i) {
        left[i] = samples[2 * i];
        right[i] = samples[2 * i + 1];
      }
    };
    node.connect(context.destination);
    Module.vxAudio = context;
    context.resume();
  };
  for (const type of ['pointerdown', 'touchend', 'keydown'])
    window.addEventListener(type, start, {capture : true, passive : true});
  return 1;
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE float* vx_web_audio_fill(int frames) {
  return g_audio != nullptr ? g_audio->fill(frames) : nullptr;
}

WebAudio::WebAudio() {
  g_audio = this;
  if (web_audio_install(kSampleRate) == 0)
    log::warning("audio: this browser has no WebAudio; the game runs silent");
}

WebAudio::~WebAudio() { g_audio = nullptr; }

bool WebAudio::prepare(double budget_ms) {
  const double until = emscripten_get_now() + budget_ms;
  while (emscripten_get_now() < until)
    if (!mixer_.prepare_next()) return false;
  return true;
}

void WebAudio::sync(const World& world) { mixer_.sync(world); }

float* WebAudio::fill(int frames) {
  buffer_.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
  mixer_.mix(buffer_.data(), frames);
  return buffer_.data();
}

}  // namespace vx::web
