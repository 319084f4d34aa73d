#pragma once
// The frame loop shared by the windowed and the headless run.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/Options.h"
#include "platform/runner/Script.h"

namespace app {

// The frames a run may step: --frames, and --seconds over --dt rounded up. A limit beyond what a
// frame counter holds saturates (the run goes on until a script or a signal ends it).
std::optional<long long> FrameLimit(const Options& options);

// Frame times for --frame-stats, kept in a fixed histogram so a run of any length uses the same
// memory (about 800 KB): 1 µs buckets up to 100 ms, 1 ms buckets up to 10 s, and one bucket
// above. The median and 99th percentile are the middle of their bucket; the maximum and the
// mean are exact.
class FrameStats {
 public:
  FrameStats();
  void Add(double ms);
  // The frame time at quantile q in [0, 1] (0.5 the median).
  double Quantile(double q) const;
  std::uint64_t count() const { return count_; }
  double max() const { return max_; }
  // "frame-stats: frames N, median M ms, p99 P ms, max X ms, mean F fps" on standard output.
  void Print() const;

 private:
  static constexpr std::size_t kFineBuckets = 100000;
  static constexpr double kFineMs = 0.001;
  static constexpr std::size_t kCoarseBuckets = 9900;
  static constexpr double kCoarseMs = 1.0;

  std::vector<std::uint64_t> counts_;
  std::uint64_t count_ = 0;
  double sum_ = 0.0;
  double max_ = 0.0;
};

// How long the window's loop sleeps after a frame that began `elapsedSeconds` ago, so frames start
// no more often than the game's target frame rate. No sleep when the target is 0 or less or at
// least the display's refresh rate (waiting for the display paces the loop), nor with --no-vsync
// (uncapped, for measuring).
double FrameCapSleep(int targetFps, int refreshRate, bool noVsync, double elapsedSeconds);

// Runs until the quit path is asked for or the frame limit is reached; returns the exit code
// (Application::ExitCodeRequested once the quit path has run).
int RunHeadless(const Options& options, std::vector<platform::Script::Event> script);
// Opens the window; when that fails, says why and how to run headless, and returns 1.
int RunWindowed(const Options& options, std::vector<platform::Script::Event> script);

}  // namespace app
