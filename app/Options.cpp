/*
 * Turns argv into an Options value in one pass from left to right and gives up at the first
 * mistake, with `error` set and nothing returned. Numbers must match in full and lie in range
 * before the run sees them, so the frame loop can use them unchecked. Rules that tie two options
 * together wait until the loop is over, so the order on the command line does not matter. The
 * usage text is a separate string that nothing ties to the parser: a new or changed option has to
 * be edited in both.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace app {
namespace {

// True only when the whole text is one number: "60" passes, while "60fps" stops at the 'f', short
// of `end`, and fails. Empty text, a leading space or plus sign and a value too large for T fail
// too. `out` may already be overwritten on failure, as "60fps" leaves 60 in it.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// "WxH" with two whole numbers of pixels, each 1 to 16384.
bool ParseSize(std::string_view text, int& width, int& height) {
  // The first 'x' splits the text, so "720x1280" gives 720 and 1280, while "720x1280x2" leaves
  // "1280x2" for the height and is refused.
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) && width >= 1 &&
         height >= 1 && width <= 16384 && height <= 16384;
}

}  // namespace

const char* UsageText() {
  return "Usage: cobaltfern [options]\n"
         "  --headless        run the frame loop with no window\n"
         "  --frames N        stop after N frames\n"
         "  --seconds S       stop after S seconds of game time (more frames than a run can count: no limit)\n"
         "  --dt SECONDS      fixed step of a headless or measured run (default 1/60)\n"
         "  --seed N          seed of the global random generator\n"
         "  --data-dir DIR    the data folder (default $XDG_DATA_HOME/cobaltfern or ~/.local/share/cobaltfern)\n"
         "  --script FILE     a timed input script: lines 'at FRAME EVENT [ARGS]' or 'at +N EVENT [ARGS]'\n"
         "  --screenshot FILE write a PNG of the window after the last frame (with --frames, not --headless)\n"
         "  --audio-out FILE  write the whole run's sound to a WAV file (16-bit stereo, 48 kHz)\n"
         "  --network-config FILE  network settings over Configs/Inspector/ConfigServer.json (addresses,\n"
         "                    the connection check and the server client switched on)\n"
         "  --frame-stats     print frame-time figures at exit (median, 99th percentile)\n"
         "  --no-vsync        do not wait for the display between frames, nor hold the game's frame rate\n"
         "  --window-size WxH the window's size in pixels (default: the largest 9:16 size that fits the display)\n"
         "  --help            this text\n"
         "  --version         the game's version\n"
         "Script events: down|move|up|where X Y (or a target: world X Y Z, cell X Y, ui PATH), back, pause,\n"
         "  resume, focus-lost, focus-gained, quit, tap ui PATH, ui-tree, wait-for ui PATH [MAX_FRAMES]\n"
         "  (default 3600). A UI PATH may be the end of an element's path (MenuArena/ButtonFight) when\n"
         "  it names one active element; buying, fighting and the reward wheel are presses of their\n"
         "  buttons (tap ui MenuArena/ButtonUnitTank).\n"
         "Environment: COBALTFERN_ASSETS_DIR  the folder that holds Resources/ (default: the game's assets)\n"
         "Exit codes: 0 done; 1 the game could not run (no display, no data folder, content or set-up\n"
         "  errors, out of memory, a screenshot or sound capture not written); 2 bad options or script;\n"
         "  3 a script event failed.\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument whatever it looks like, even one that starts with dashes. It moves
    // the loop's own `i`, so the value is not read again as an option.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--frames") {
      int n = 0;
      if (!value(v)) return std::nullopt;
      // 0 is accepted and gives a run that steps no frame.
      if (!ParseNumber(v, n) || n < 0) {
        error = "--frames takes a whole number of frames, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.frames = n;
    } else if (arg == "--seconds") {
      double s = 0;
      if (!value(v)) return std::nullopt;
      // from_chars also reads "inf" and "nan", and a NaN would pass the `s < 0` test, hence
      // isfinite.
      if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0) {
        error = "--seconds takes a number of seconds, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.seconds = s;
    } else if (arg == "--dt") {
      float dt = 0;
      if (!value(v)) return std::nullopt;
      // The step must stay above 0 because FrameLimit divides the seconds by it.
      if (!ParseNumber(v, dt) || !std::isfinite(dt) || dt <= 0.0f || dt > 1.0f) {
        error = "--dt takes a step in seconds above 0 and at most 1, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.dt = dt;
    } else if (arg == "--seed") {
      int seed = 0;
      if (!value(v)) return std::nullopt;
      // Negative seeds are fine, and 0 counts as given since the field is optional; without the
      // option Run draws a seed from a new Guid.
      if (!ParseNumber(v, seed)) {
        error = "--seed takes a whole number, not '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (arg == "--data-dir") {
      if (!value(v)) return std::nullopt;
      o.dataDir = std::string(v);
    } else if (arg == "--screenshot") {
      if (!value(v)) return std::nullopt;
      o.screenshotPath = std::string(v);
    } else if (arg == "--audio-out") {
      if (!value(v)) return std::nullopt;
      // An empty path means no capture to StartAudio, so it is refused here instead of being
      // silently ignored.
      if (v.empty()) {
        error = "--audio-out needs a file to write";
        return std::nullopt;
      }
      o.audioOutPath = std::string(v);
    } else if (arg == "--network-config") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--network-config needs a file to read";
        return std::nullopt;
      }
      o.networkConfigPath = std::string(v);
    } else if (arg == "--frame-stats") {
      o.frameStats = true;
    } else if (arg == "--no-vsync") {
      o.noVsync = true;
    } else if (arg == "--window-size") {
      if (!value(v)) return std::nullopt;
      // Writes straight into `o`, which is dropped when the size is refused.
      if (!ParseSize(v, o.windowWidth, o.windowHeight)) {
        error = "--window-size takes WIDTHxHEIGHT in pixels (each 1 to 16384), not '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else if (arg == "--script") {
      if (!value(v)) return std::nullopt;
      o.scriptPath = std::string(v);
    } else {
      error = "unknown option '" + std::string(arg) + "'";
      return std::nullopt;
    }
  }
  if (!o.screenshotPath.empty() && o.headless) {
    error = "--screenshot needs the window: a headless run draws nothing to take";
    return std::nullopt;
  }
  // --seconds alone does not satisfy this. With both, the smaller limit decides the frame:
  // --frames 600 --seconds 5 at the default step ends, and takes the picture, at frame 300.
  if (!o.screenshotPath.empty() && !o.frames) {
    error = "--screenshot needs --frames N (the frame to take it after)";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
