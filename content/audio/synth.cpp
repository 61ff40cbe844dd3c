/*
 * Builds each sound by mixing tones and filtered noise into a Buffer at a given sample rate. A
 * clip name leads through the makers map to a lambda, which either layers glides, notes and noise
 * bursts and ends in finish, or hands a Song to render_song. The generators add to what the buffer
 * holds, so a layer never replaces an earlier one, and the buffer's length fixes the clip's. Noise
 * seeds are constants, so the same name and rate repeat the same samples.
 */
#include "content/audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

namespace vx::audio {
namespace {

constexpr double kTau = 6.283185307179586;

// A tiny deterministic noise source, seeded per clip.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The top 24 bits, which a float holds exactly, give 0 to 16777215; dividing by 2^23 and
    // subtracting 1 maps that to -1 up to just under 1.
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// One-pole low-pass filter.
struct LowPass {
  float y = 0;
  float step(float x, float cutoff_hz, int rate) {
    // Recomputed per sample so that the cutoff may move during a sound. A higher cutoff brings a
    // nearer to 1 and lets more through: at a rate of 44100, 6000 Hz gives about 0.57 and 200 Hz
    // about 0.03.
    float a = 1 - std::exp(static_cast<float>(-kTau) * cutoff_hz / static_cast<float>(rate));
    y += a * (x - y);
    return y;
  }
};

struct Buffer {
  int rate;
  std::vector<float> s;
  // The sample count is truncated, and the samples start at silence because the generators add to
  // them. The rate must be positive.
  Buffer(int r, double seconds) : rate(r), s(static_cast<std::size_t>(seconds * r), 0.0f) {}
  std::size_t size() const { return s.size(); }
  double t(std::size_t i) const { return static_cast<double>(i) / rate; }
};

// 1 at t = 0 and about 0.37 after `decay` seconds; note's default of 1e9 leaves the level
// practically flat.
float env_exp(double t, double decay) { return static_cast<float>(std::exp(-t / decay)); }
double note_hz(int semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }

// A tone whose pitch glides from f0 to f1 over the buffer, with a waveform
// mix of sine (0) to square (1).
void glide(Buffer& b, double f0, double f1, float gain, double decay, float squareness) {
  double phase = 0;
  const double len = static_cast<double>(b.size()) / b.rate;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = b.t(i);
    double f = f0 + (f1 - f0) * (t / len);
    // Phase is summed in cycles, sample by sample, rather than computed as f * t, so the wave
    // stays continuous while f changes.
    phase += f / b.rate;
    float sn = static_cast<float>(std::sin(kTau * phase));
    float sq = sn >= 0 ? 1.0f : -1.0f;
    b.s[i] += gain * env_exp(t, decay) * ((1 - squareness) * sn + squareness * sq * 0.6f);
  }
}

// Adds low-passed noise that fades from `start` on while its cutoff moves. The sweep is measured
// against the whole buffer, so a delayed burst stops short of cutoff1: starting at 0.1 s in a 1 s
// buffer, 2500 to 300 Hz gets to about 520.
void noise_burst(Buffer& b, std::uint32_t seed, float gain, double decay, float cutoff0,
                 float cutoff1, double start = 0) {
  Noise n(seed);
  LowPass lp;
  const double len = static_cast<double>(b.size()) / b.rate;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = b.t(i) - start;
    if (t < 0) continue;
    float cutoff = cutoff0 + (cutoff1 - cutoff0) * static_cast<float>(t / len);
    b.s[i] += gain * env_exp(t, decay) * lp.step(n.next(), cutoff, b.rate);
  }
}

// A plucked or held note added at `start`, with a short attack.
void note(Buffer& b, double start, double length, double hz, float gain, float squareness,
          double decay = 1e9) {
  auto i0 = static_cast<std::size_t>(start * b.rate);
  auto i1 = std::min(b.size(), static_cast<std::size_t>((start + length) * b.rate));
  double phase = 0;
  for (std::size_t i = i0; i < i1; ++i) {
    double t = static_cast<double>(i - i0) / b.rate;
    phase += hz / b.rate;
    double frac = phase - std::floor(phase);
    float sn = static_cast<float>(std::sin(kTau * phase));
    // A triangle from the phase's fraction: 0 gives 1, 0.25 gives 0, 0.5 gives -1.
    float tri = static_cast<float>(4 * std::fabs(frac - 0.5) - 1);
    // A 6 ms rise from 0, the decay, and a fall to 0 over the last 20 ms; without the two ramps
    // the wave would jump at its ends and click.
    float e = std::min(1.0f, static_cast<float>(t / 0.006)) * env_exp(t, decay) *
              std::min(1.0f, static_cast<float>((length - t) / 0.02));
    b.s[i] += gain * e * ((1 - squareness) * sn + squareness * tri);
  }
}

void kick(Buffer& b, double start, float gain) {
  auto i0 = static_cast<std::size_t>(start * b.rate);
  double phase = 0;
  for (std::size_t i = i0; i < std::min(b.size(), i0 + static_cast<std::size_t>(0.3 * b.rate));
       ++i) {
    double t = static_cast<double>(i - i0) / b.rate;
    phase += (45 + 110 * std::exp(-t / 0.03)) / b.rate;
    b.s[i] += gain * env_exp(t, 0.12) * static_cast<float>(std::sin(kTau * phase));
  }
}

// The caller's generator runs on from hit to hit, so successive hits differ in their noise yet
// repeat from render to render.
void hat(Buffer& b, double start, float gain, Noise& n) {
  auto i0 = static_cast<std::size_t>(start * b.rate);
  float prev = 0;
  for (std::size_t i = i0; i < std::min(b.size(), i0 + static_cast<std::size_t>(0.06 * b.rate));
       ++i) {
    double t = static_cast<double>(i - i0) / b.rate;
    float x = n.next();
    b.s[i] += gain * env_exp(t, 0.015) * (x - prev);  // a crude high-pass
    prev = x;
  }
}

void snare(Buffer& b, double start, float gain, Noise& n) {
  auto i0 = static_cast<std::size_t>(start * b.rate);
  LowPass lp;
  for (std::size_t i = i0; i < std::min(b.size(), i0 + static_cast<std::size_t>(0.2 * b.rate));
       ++i) {
    double t = static_cast<double>(i - i0) / b.rate;
    b.s[i] +=
        gain * env_exp(t, 0.05) *
        (lp.step(n.next(), 5000, b.rate) + 0.4f * static_cast<float>(std::sin(kTau * 190 * t)));
  }
}

// The score of one loop. `chords` must not be empty and repeats when there are more bars than
// roots; each pattern is read at positions 0 to 15, so it needs at least 16 characters.
struct Song {
  double bpm;
  int bars;
  std::vector<int> chords;  // root per bar, semitones from A3
  bool minor;
  const char* kicks;  // 16 steps a bar, 'x' hits
  const char* snares;
  const char* hats;
  float lead_density;  // chance of a lead note per eighth
  float pad_gain;
  std::uint32_t seed;
};

// Mixes pad, drums, bass and lead bar by bar into a buffer as long as the bars. Bass and lead
// notes start at step 14 at the latest and last under two steps, so they end before the loop's
// seam.
Clip render_song(const Song& song, int rate) {
  // At 96 bpm a step is 0.15625 s and a bar 2.5 s, so four bars fill 10 s.
  const double step = 60.0 / song.bpm / 4;  // sixteenth
  const double bar = step * 16;
  Buffer b(rate, bar * song.bars);
  Noise n(song.seed);
  // The melody has its own generator, so editing a drum pattern changes the drums' noise but
  // leaves the lead notes as they were.
  Noise pick(song.seed * 7 + 3);
  const int third = song.minor ? 3 : 4;
  const int scale[7] = {0, 2, third, 5, 7, song.minor ? 8 : 9, song.minor ? 10 : 11};
  for (int bar_i = 0; bar_i < song.bars; ++bar_i) {
    // Chords count from A3 but note_hz from A4, hence the 12. Chord 0 gives root -12, 220 Hz; the
    // pad starts an octave above it and the bass an octave below.
    const int root = song.chords[static_cast<std::size_t>(bar_i) % song.chords.size()] - 12;
    const double t0 = bar * bar_i;
    // Pad: the chord held across the bar.
    for (int iv : {0, third, 7}) note(b, t0, bar, note_hz(root + 12 + iv), song.pad_gain, 0.3f);
    for (int s = 0; s < 16; ++s) {
      const double t = t0 + step * s;
      if (song.kicks[s] == 'x') kick(b, t, 0.55f);
      if (song.snares[s] == 'x') snare(b, t, 0.22f, n);
      if (song.hats[s] == 'x') hat(b, t, 0.1f, n);
      // Bass on the eighths, root and fifth.
      if (s % 2 == 0)
        note(b, t, step * 1.8, note_hz(root - 12 + (s % 8 == 4 ? 7 : 0)), 0.22f, 0.8f, 0.25);
      // The draw is mapped to 0 .. 1. Only eighths draw, and a second draw follows only a hit, so
      // a new density can also change the pitches of later notes.
      if (s % 2 == 0 && (pick.next() + 1) / 2 < song.lead_density) {
        // Scales the draw to 0 .. 6: 0.2 becomes 4.2, so degree 4, 7 semitones above the root.
        int degree = static_cast<int>((pick.next() + 1) * 3.5f) % 7;
        note(b, t, step * 1.9, note_hz(root + 12 + scale[degree]), 0.09f, 0.5f, 0.18);
      }
    }
  }
  Clip c;
  c.music = true;
  c.samples = std::move(b.s);
  return c;
}

using Maker = std::function<Clip(int)>;

// Stacked layers can add up past 1, so a clip that peaks above 0.95 is scaled down to that peak;
// quieter clips keep their level. The samples are moved out, so this must be the last use of the
// buffer.
Clip finish(Buffer& b) {
  float peak = 0;
  for (float v : b.s) peak = std::max(peak, std::fabs(v));
  if (peak > 0.95f)
    for (float& v : b.s) v *= 0.95f / peak;
  return {std::move(b.s), false};
}

// Built on the first call and kept. less<> allows lookup by string_view without making a string.
// An entry added here also appears in clip_names and known_clip.
const std::map<std::string, Maker, std::less<>>& makers() {
  static const std::map<std::string, Maker, std::less<>> kMakers = {
      {"gun_normal",
       [](int r) {
         Buffer b(r, 0.18);
         noise_burst(b, 11, 0.7f, 0.03, 6000, 1500);
         glide(b, 220, 90, 0.5f, 0.05, 0.2f);
         return finish(b);
       }},
      {"gun_laser",
       [](int r) {
         Buffer b(r, 0.3);
         glide(b, 1900, 260, 0.45f, 0.12, 0.7f);
         return finish(b);
       }},
      {"gun_rocket",
       [](int r) {
         Buffer b(r, 0.7);
         noise_burst(b, 13, 0.8f, 0.3, 400, 3000);
         glide(b, 90, 160, 0.3f, 0.3, 0.1f);
         return finish(b);
       }},
      {"drovak_shot",
       [](int r) {
         Buffer b(r, 0.22);
         glide(b, 700, 180, 0.45f, 0.07, 0.9f);
         noise_burst(b, 17, 0.25f, 0.02, 3000, 800);
         return finish(b);
       }},
      {"drovak_explosion",
       [](int r) {
         Buffer b(r, 1.3);
         noise_burst(b, 19, 1.0f, 0.35, 1800, 200);
         glide(b, 70, 35, 0.6f, 0.4, 0);
         return finish(b);
       }},
      {"drovak_down",
       [](int r) {
         Buffer b(r, 1.0);
         glide(b, 500, 60, 0.4f, 0.4, 0.8f);
         noise_burst(b, 23, 0.5f, 0.25, 2500, 300, 0.1);
         return finish(b);
       }},
      {"zone_close",
       [](int r) {
         Buffer b(r, 1.1);
         glide(b, 160, 55, 0.5f, 0.5, 0.4f);
         noise_burst(b, 47, 0.5f, 0.08, 900, 300, 0.05);
         // By 0.75 s the burst above, with its decay of 0.08 s, has died away, so this one is
         // heard as a separate second hit.
         noise_burst(b, 53, 0.4f, 0.2, 500, 200, 0.75);
         return finish(b);
       }},
      {"bullet_hit",
       [](int r) {
         Buffer b(r, 0.15);
         noise_burst(b, 67, 0.6f, 0.02, 4000, 1200);
         glide(b, 900, 400, 0.2f, 0.03, 0.5f);
         return finish(b);
       }},
      {"zone_transfer",
       [](int r) {
         Buffer b(r, 0.9);
         glide(b, 220, 880, 0.3f, 0.6, 0.2f);
         // Both ends are 1.5 times those of the first glide, so the two voices stay a fifth apart
         // all the way up.
         glide(b, 330, 1320, 0.2f, 0.6, 0.0f);
         return finish(b);
       }},
      {"pickup_charge",
       [](int r) {
         Buffer b(r, 0.3);
         note(b, 0, 0.1, 880, 0.4f, 0.2f, 0.08);
         note(b, 0.09, 0.2, 1320, 0.4f, 0.2f, 0.1);
         return finish(b);
       }},
      {"click",
       [](int r) {
         Buffer b(r, 0.06);
         note(b, 0, 0.05, 1050, 0.5f, 0.0f, 0.012);
         noise_burst(b, 29, 0.3f, 0.004, 8000, 8000);
         return finish(b);
       }},
      {"pickup_health",
       [](int r) {
         Buffer b(r, 0.45);
         note(b, 0, 0.12, 660, 0.35f, 0.1f, 0.1);
         note(b, 0.1, 0.12, 880, 0.35f, 0.1f, 0.1);
         note(b, 0.2, 0.25, 1320, 0.35f, 0.1f, 0.15);
         return finish(b);
       }},
      {"rocket_blast",
       [](int r) {
         Buffer b(r, 1.6);
         noise_burst(b, 59, 1.0f, 0.5, 2500, 150);
         glide(b, 60, 28, 0.7f, 0.6, 0);
         noise_burst(b, 61, 0.3f, 0.3, 600, 200, 0.35);
         return finish(b);
       }},
      {"click_play",
       [](int r) {
         Buffer b(r, 0.35);
         note(b, 0, 0.08, 660, 0.4f, 0.1f, 0.03);
         note(b, 0.07, 0.25, 990, 0.4f, 0.1f, 0.08);
         return finish(b);
       }},
      {"powerup",
       [](int r) {
         Buffer b(r, 0.6);
         // Semitones 3, 7, 11, 15 and 19, about 523 to 1319 Hz, overlapping; the last note ends at
         // 0.52 s, inside the buffer.
         for (int i = 0; i < 5; ++i) note(b, 0.08 * i, 0.2, note_hz(3 + 4 * i), 0.3f, 0.3f, 0.1);
         return finish(b);
       }},
      {"switch_weapon",
       [](int r) {
         Buffer b(r, 0.35);
         noise_burst(b, 31, 0.6f, 0.01, 5000, 5000);
         noise_burst(b, 37, 0.6f, 0.012, 3500, 3500, 0.14);
         note(b, 0.14, 0.18, 2100, 0.15f, 0.0f, 0.04);
         return finish(b);
       }},
      {"going_ghost",
       [](int r) {
         Buffer b(r, 0.9);
         glide(b, 1400, 300, 0.25f, 0.5, 0.0f);
         // 10 Hz above the first glide at the start and 5 at the end, so the pair beats, more
         // slowly as it falls.
         glide(b, 1410, 305, 0.25f, 0.5, 0.0f);
         noise_burst(b, 41, 0.25f, 0.5, 6000, 600);
         return finish(b);
       }},
      {"trooper_won",
       [](int r) {
         Buffer b(r, 1.3);
         const int melody[4] = {3, 7, 10, 15};
         for (int i = 0; i < 4; ++i)
           note(b, 0.15 * i, i == 3 ? 0.7 : 0.16, note_hz(melody[i]), 0.32f, 0.4f, 0.5);
         return finish(b);
       }},
      {"trooper_dying",
       [](int r) {
         Buffer b(r, 1.0);
         glide(b, 420, 80, 0.45f, 0.45, 0.3f);
         noise_burst(b, 43, 0.2f, 0.3, 1200, 200);
         return finish(b);
       }},
      {"won_jingle",
       [](int r) {
         Buffer b(r, 2.6);
         const int melody[7] = {3, 7, 10, 15, 10, 15, 19};
         const double at[7] = {0, 0.18, 0.36, 0.54, 0.9, 1.08, 1.3};
         for (int i = 0; i < 7; ++i)
           note(b, at[i], i == 6 ? 1.2 : 0.2, note_hz(melody[i]), 0.3f, 0.4f, 0.6);
         // A major chord an octave lower, held under the last melody note: both start at 1.3 s and
         // last 1.2 s, ending inside the buffer.
         for (int iv : {3, 7, 10}) note(b, 1.3, 1.2, note_hz(iv - 12), 0.15f, 0.2f);
         return finish(b);
       }},
      {"lost_jingle",
       [](int r) {
         Buffer b(r, 2.6);
         const int melody[5] = {7, 6, 5, 4, 0};
         // Less 5, the melody is 2, 1, 0, -1, -5 from A4: semitone steps down, then a drop to
         // about 330 Hz.
         for (int i = 0; i < 5; ++i)
           note(b, 0.35 * i, i == 4 ? 1.1 : 0.33, note_hz(melody[i] - 5), 0.3f, 0.6f, 0.8);
         return finish(b);
       }},
      {"main_theme",
       [](int r) {
         return render_song({96,
                             4,
                             {0, -4, -7, -2},
                             true,
                             "x.......x.......",
                             "....x.......x...",
                             "..x...x...x...x.",
                             0.45f,
                             0.05f,
                             101},
                            r);
       }},
      {"pregame_music",
       [](int r) {
         return render_song({110,
                             4,
                             {3, -2, 0, -5},
                             false,
                             "x...x...x...x...",
                             "....x.......x...",
                             "x.x.x.x.x.x.x.x.",
                             0.35f,
                             0.045f,
                             202},
                            r);
       }},
      {"battle_theme",
       [](int r) {
         return render_song({132,
                             8,
                             {0, 0, -4, -2, 0, 0, 3, -2},
                             true,
                             "x..x..x.x..x..x.",
                             "....x.......x..x",
                             "xxxxxxxxxxxxxxxx",
                             0.55f,
                             0.035f,
                             303},
                            r);
       }},
      {"intro_music",
       [](int r) {
         return render_song({70,
                             4,
                             {0, -3, -5, -7},
                             true,
                             "x...............",
                             "................",
                             "....x.......x...",
                             0.25f,
                             0.07f,
                             404},
                            r);
       }},
  };
  return kMakers;
}

}  // namespace

const std::vector<std::string>& clip_names() {
  // Filled once, on the first call, in the map's order, which is sorted by name.
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> names;
    for (const auto& [name, make] : makers()) names.push_back(name);
    return names;
  }();
  return kNames;
}

bool known_clip(std::string_view name) { return makers().count(name) != 0; }

// Renders anew on each call and caches nothing, so asking for a song costs a full render.
Clip synthesize(std::string_view name, int sample_rate) {
  auto it = makers().find(name);
  if (it != makers().end()) return it->second(sample_rate);
  Buffer b(sample_rate, 0.12);
  note(b, 0, 0.11, 660, 0.3f, 0.2f, 0.04);
  return finish(b);
}

}  // namespace vx::audio
