/*
 * Turns the command line into options in a single pass from left to right, then checks the
 * combinations once everything is known, so the order of the arguments does not matter to those
 * checks. The first problem ends parsing with a message and no options, even when help was asked
 * for earlier on the line. A repeated option overwrites its earlier value, except that numbered
 * screenshots add up.
 */
#include "app/desktop/options.hpp"

#include <charconv>

namespace vx::desktop {
namespace {

// Succeeds only if the whole text is one number that fits T. "12" passes; "12x" stops before the
// end, and empty text, a leading space or a plus sign gives an error code.
template <class T>
bool number(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// The size limits and the default size are written out in this text, so they must be changed along
// with the constants and defaults in the header.
std::string usage() {
  return "usage: vantorix [options]\n"
         "  --store FILE        keep the saved game in FILE (default: the data directory)\n"
         "  --seed N            seed of the game's random numbers\n"
         "  --size WxH          window size, 64 to 8192 a side (default 1280x720)\n"
         "  --fullscreen        start in fullscreen (F11 or Alt+Enter switch at any time)\n"
         "  --script FILE       play a script of the simulator's language, 1/60 s a frame\n"
         "                      (on a store in memory unless --store is given)\n"
         "  --frames N          run N frames, then exit\n"
         "  --screenshot FILE   save the last frame (of --frames or --script) as a PNG\n"
         "  --screenshot-at N:FILE  save frame N as a PNG (may be given often); N is at\n"
         "                      most --frames, and a run that ends sooner saves its last\n"
         "                      frame instead\n"
         "  --bench-frames N    play N frames of a full battle and print the frame rate\n"
         "  --quality N         render at quality level N (0 lowest) for the whole run\n"
         "  --autopilot [soak]  the autopilot plays (soak: and disturbs the game) until\n"
         "                      a key, click or touch hands the controls back\n"
         "  --version           print the version\n"
         "  --help              print this help\n"
         "Keys: arrows or WASD move, left Ctrl or the mouse fires, F11 fullscreen,\n"
         "F12 saves a screenshot into the data directory.\n";
}

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value, whatever it looks like, and moves the loop's index
    // past it so that it is not parsed as an option too.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--autopilot") {
      o.autopilot = "play";
      // The mode is optional, so the next argument is consumed only when it is one of the two
      // words; anything else is left for the loop to parse.
      if (i + 1 < args.size() && (args[i + 1] == "play" || args[i + 1] == "soak"))
        o.autopilot = args[++i];
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--store") {
      if (!value(o.store)) return std::nullopt;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--screenshot-at") {
      if (!value(v)) return std::nullopt;
      // Splits at the first colon, so the path may hold more of them: "30:a:b.png" is frame 30 and
      // path "a:b.png".
      auto colon = v.find(':');
      Options::Shot shot;
      if (colon == std::string::npos || !number(v.substr(0, colon), shot.frame) || shot.frame < 1 ||
          colon + 1 == v.size()) {
        error = "--screenshot-at needs FRAME:FILE (frame 1 or later), not \"" + v + "\"";
        return std::nullopt;
      }
      shot.path = v.substr(colon + 1);
      o.shots.push_back(shot);
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!number(v, o.seed)) {
        error = "--seed needs a whole number, not \"" + v + "\"";
        return std::nullopt;
      }
      // Tells an explicit seed of 0 from no seed at all.
      o.seed_given = true;
    } else if (a == "--frames" || a == "--bench-frames" || a == "--quality") {
      if (!value(v)) return std::nullopt;
      // Refusing negative numbers also keeps -1, which stands for the default quality level, from
      // being given here. The value then goes to the one field that the option's name selects.
      int n = 0;
      if (!number(v, n) || n < 0) {
        error = a + " needs a number of 0 or more, not \"" + v + "\"";
        return std::nullopt;
      }
      (a == "--frames" ? o.frames : a == "--quality" ? o.quality : o.bench_frames) = n;
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      // Only the first x separates the sides: "800x600x2" leaves "600x2" as the height, which is
      // not a whole number and is refused.
      auto x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !number(v.substr(0, x), w) || !number(v.substr(x + 1), h) ||
          w < kSmallestSide || h < kSmallestSide || w > kLargestSide || h > kLargestSide) {
        error = "--size needs WIDTHxHEIGHT (" + std::to_string(kSmallestSide) + " to " +
                std::to_string(kLargestSide) + " each), not \"" + v + "\"";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  // A benchmark of 0 frames counts as none, so it does not conflict with the autopilot.
  if (!o.autopilot.empty() && (!o.script.empty() || o.bench_frames > 0)) {
    error = "--autopilot plays alone, without --script or --bench-frames";
    return std::nullopt;
  }
  // The last frame is only defined for a run with a planned end, so an open-ended run is refused.
  if (!o.screenshot.empty() && o.frames == 0 && o.script.empty() && o.bench_frames == 0) {
    error = "--screenshot needs --frames N or --script FILE";
    return std::nullopt;
  }
  // A run of a known length cannot reach a later frame: say so now rather
  // than end without the picture.
  if (o.frames > 0 && o.bench_frames == 0)
    for (const Options::Shot& shot : o.shots)
      if (shot.frame > o.frames) {
        // Frames count from 1: with --frames 100 a shot at 100 is accepted and one at 101 refused.
        // The length of a script is not known here, so a run by script alone skips this check.
        error = "--screenshot-at " + std::to_string(shot.frame) + ":" + shot.path +
                " is beyond the last frame (--frames " + std::to_string(o.frames) + ")";
        return std::nullopt;
      }
  return o;
}

}  // namespace vx::desktop
