#include "app/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/io/Prefs.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/RenderSystem.h"
#include "platform/sdk/CoveringActivity.h"
#include "platform/window/Window.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// The world goes away before the program's statics do.
void TearDown() {
  platform::sdk::CoveringActivity::Drive(false);
  platform::World::Shutdown();
  platform::Tasks::Clear();
}

// The end of every run: quit hooks, the preference store, then the world goes away.
void QuitPath() {
  platform::World::SendQuit();
  platform::Prefs::Save();
  TearDown();
}

// Sound for the run: the capture of --audio-out (false, logged, when its file cannot be written)
// and, in a window, the device (without one the game goes on silent). Headless opens no device.
bool StartAudio(const Options& options, bool window) {
  using namespace platform;
  std::string error;
  if (!options.audioOutPath.empty() && !audio::AudioSystem::StartCapture(options.audioOutPath, error)) {
    Log::Error("The run's sound cannot be written: {}", error);
    return false;
  }
  if (window && !audio::AudioSystem::OpenDevice(error)) {
    Log::Warning("No sound device ({}); the game goes on silent", error);
  }
  return true;
}

// The end of the run's sound, after the quit path so the capture holds everything: a capture
// that could not be written whole fails a run that would otherwise have succeeded.
int FinishAudio(int code) {
  using namespace platform;
  if (!audio::AudioSystem::Shutdown() && code == Application::ExitDone) return Application::ExitCouldNotRun;
  return code;
}

// The phone's pause, at the start of a frame and outside its logic: another app's activity (a
// shown ad) comes and goes after `seconds` of the loop's time, and while the application is
// paused (that activity, a minimised window, a script's `pause`) no frame logic runs and game
// time stands still; what the SDKs report meanwhile waits in the main thread's queue.
bool PausedFrame(double seconds) {
  platform::sdk::CoveringActivity::Advance(seconds);
  return platform::Application::isPaused();
}

// Quitting from the window first sends the game to the background, as closing a phone's game
// does: focus lost, then paused (the record is saved and reminders are posted there).
void GoToBackground() {
  using platform::Application::isFocused;
  using platform::Application::isPaused;
  if (isFocused()) platform::Application::NotifyFocus(false);
  if (!isPaused()) platform::Application::NotifyPause(true);
}

}  // namespace

double FrameCapSleep(int targetFps, int refreshRate, bool noVsync, double elapsedSeconds) {
  if (noVsync || targetFps <= 0 || (refreshRate > 0 && targetFps >= refreshRate)) return 0.0;
  if (!(elapsedSeconds >= 0.0)) elapsedSeconds = 0.0;
  return std::max(0.0, 1.0 / targetFps - elapsedSeconds);
}

std::optional<long long> FrameLimit(const Options& o) {
  std::optional<long long> limit;
  if (o.frames) limit = *o.frames;
  if (o.seconds) {
    const double n = std::ceil(*o.seconds / static_cast<double>(o.dt) - 1e-9);
    // More frames than a counter holds is no limit a run can reach: it saturates (a script or a
    // signal still ends the run).
    long long frames = LLONG_MAX;
    if (n <= 0.0) {
      frames = 0;
    } else if (n < static_cast<double>(LLONG_MAX)) {
      frames = static_cast<long long>(n);
    }
    limit = limit ? std::min(*limit, frames) : frames;
  }
  return limit;
}

FrameStats::FrameStats() : counts_(kFineBuckets + kCoarseBuckets + 1, 0) {}

void FrameStats::Add(double ms) {
  if (!(ms >= 0.0)) ms = 0.0;  // a clock step backwards (or NaN) counts as no time
  std::size_t bucket;
  if (ms < kFineBuckets * kFineMs) {
    bucket = static_cast<std::size_t>(ms / kFineMs);
  } else if (ms < kFineBuckets * kFineMs + kCoarseBuckets * kCoarseMs) {
    bucket = kFineBuckets + static_cast<std::size_t>((ms - kFineBuckets * kFineMs) / kCoarseMs);
  } else {
    bucket = kFineBuckets + kCoarseBuckets;
  }
  bucket = std::min(bucket, counts_.size() - 1);
  ++counts_[bucket];
  ++count_;
  sum_ += ms;
  max_ = std::max(max_, ms);
}

double FrameStats::Quantile(double q) const {
  if (count_ == 0) return 0.0;
  // The sample of this rank in the sorted frame times.
  const std::uint64_t rank = std::min(count_ - 1, static_cast<std::uint64_t>(q * static_cast<double>(count_)));
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < counts_.size(); ++i) {
    seen += counts_[i];
    if (seen <= rank) continue;
    double mid;
    if (i < kFineBuckets) {
      mid = (static_cast<double>(i) + 0.5) * kFineMs;
    } else if (i < kFineBuckets + kCoarseBuckets) {
      mid = kFineBuckets * kFineMs + (static_cast<double>(i - kFineBuckets) + 0.5) * kCoarseMs;
    } else {
      return max_;
    }
    return std::min(mid, max_);
  }
  return max_;
}

void FrameStats::Print() const {
  if (count_ == 0) return;
  std::printf("frame-stats: frames %llu, median %.2f ms, p99 %.2f ms, max %.2f ms, mean %.1f fps\n",
              static_cast<unsigned long long>(count_), Quantile(0.5), Quantile(0.99), max_,
              sum_ > 0.0 ? 1000.0 * static_cast<double>(count_) / sum_ : 0.0);
  std::fflush(stdout);
}

namespace {

bool TakeScreenshot(platform::IRenderer& renderer, const std::string& path) {
  platform::Image image;
  if (!renderer.ReadScreen(image)) {
    platform::Log::Error("No pixels to write a screenshot from ({} renderer)", renderer.Name());
    return false;
  }
  if (!platform::WritePng(path, image)) {
    platform::Log::Error("The screenshot could not be written to {}", path);
    return false;
  }
  platform::Log::Info("Screenshot written to {}", path);
  return true;
}

}  // namespace

int RunHeadless(const Options& options, std::vector<platform::Script::Event> script) {
  using namespace platform;
  Time::UseFixedStep(options.dt);
  Application::SetHeadless(true);
  NullRenderer renderer;
  Script::Runner runner(std::move(script));
  std::optional<FrameStats> stats;
  if (options.frameStats) stats.emplace();
  const auto limit = FrameLimit(options);
  if (!StartAudio(options, false)) {
    TearDown();  // no frame ran: nothing to save
    return Application::ExitCouldNotRun;
  }
  sdk::CoveringActivity::Drive(true);
  long long frame = 0;
  long long ran = 0;  // the last frame that ran
  while (!Application::IsQuitRequested() && (!limit || frame < *limit)) {
    ++frame;
    runner.Apply(frame);
    if (Application::IsQuitRequested()) break;
    if (PausedFrame(options.dt)) {
      ran = frame;
      continue;
    }
    const auto start = Clock::now();
    Input::BeginFrame();
    Device::CheckLowMemory(Time::realtimeSinceStartup());
    World::Frame([&] { RenderSystem::Render(renderer); });
    audio::AudioSystem::Mix(Time::unscaledDeltaTime());
    ran = frame;
    if (stats) stats->Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  runner.Finish(ran);
  QuitPath();
  const int code = FinishAudio(Application::ExitCodeRequested());
  if (stats) stats->Print();
  return code;
}

int RunWindowed(const Options& options, std::vector<platform::Script::Event> script) {
  using namespace platform;
  std::string error;
  WindowOptions windowOptions;
  windowOptions.vsync = !options.noVsync;
  windowOptions.width = options.windowWidth;
  windowOptions.height = options.windowHeight;
  auto window = Window::Open(windowOptions, error);
  if (!window) {
    Log::Error("No window could be opened ({})", error);
    std::fprintf(stderr, "Without a display, run the game headless: cobaltfern --headless [--frames N] [--script FILE]\n");
    TearDown();  // no frame ran: nothing to save
    return Application::ExitCouldNotRun;
  }
  auto renderer = GlRenderer::Create();
  if (!renderer) {
    Log::Error("The OpenGL renderer could not start; run with --headless instead");
    TearDown();
    return Application::ExitCouldNotRun;
  }
  Application::SetHeadless(false);
  Screen::Set(window->Width(), window->Height());
  if (options.frames || options.seconds) {
    Time::UseFixedStep(options.dt);  // measured runs step like headless ones
  } else {
    Time::UseWallClock();
  }
  Script::Runner runner(std::move(script));
  std::optional<FrameStats> stats;
  if (options.frameStats) stats.emplace();
  const auto limit = FrameLimit(options);
  if (!StartAudio(options, true)) {
    TearDown();  // no frame ran: nothing to save
    return Application::ExitCouldNotRun;
  }
  sdk::CoveringActivity::Drive(true);
  RenderSystem::SetDeviceOverlay([](IRenderer& r) { sdk::CoveringActivity::Draw(r); });
  std::vector<WindowEvent> events;
  long long frame = 0;
  long long ran = 0;  // the last frame that ran
  auto last = Clock::now();
  while (!Application::IsQuitRequested() && (!limit || frame < *limit)) {
    const auto frameStart = Clock::now();
    ++frame;
    events.clear();
    window->PollEvents(events);
    const float h = static_cast<float>(window->Height());
    for (const WindowEvent& e : events) {
      const glm::vec2 p(e.x, h - e.y);  // the game's screen space has its origin at the bottom-left
      switch (e.type) {
        case WindowEventType::PointerDown: Input::QueuePointerDown(p, e.button); break;
        case WindowEventType::PointerUp: Input::QueuePointerUp(p, e.button); break;
        case WindowEventType::PointerMove: Input::QueuePointerMove(p); break;
        case WindowEventType::BackDown: Input::QueueKey(Input::Key::Escape, true); break;
        case WindowEventType::BackUp: Input::QueueKey(Input::Key::Escape, false); break;
        case WindowEventType::FocusGained: Application::NotifyFocus(true); break;
        case WindowEventType::FocusLost: Application::NotifyFocus(false); break;
        case WindowEventType::Minimised: Application::NotifyPause(true); break;
        case WindowEventType::Restored: Application::NotifyPause(false); break;
        case WindowEventType::CloseRequested: Application::Quit(); break;
        case WindowEventType::Resized: Screen::Set(e.width, e.height); break;
      }
    }
    runner.Apply(frame);
    if (Application::IsQuitRequested()) break;
    window->AllowScreenSaver(Screen::sleepTimeout() != Screen::NeverSleep);
    const double loopSeconds = Time::IsFixedStep() ? options.dt : std::chrono::duration<double>(frameStart - last).count();
    if (PausedFrame(loopSeconds)) {
      RenderSystem::Render(*renderer);  // the last frame as it stood, under what covers it
    } else {
      Input::BeginFrame();
      Device::CheckLowMemory(Time::realtimeSinceStartup());
      World::Frame([&] { RenderSystem::Render(*renderer); });
      audio::AudioSystem::Mix(Time::unscaledDeltaTime());
    }
    ran = frame;
    const bool lastFrame = limit && frame == *limit;
    if (lastFrame && !options.screenshotPath.empty() && !TakeScreenshot(*renderer, options.screenshotPath)) {
      Application::Fail(Application::ExitCouldNotRun, "The run's screenshot was not written");
    }
    window->SwapBuffers();
    const double sleep = FrameCapSleep(Application::targetFrameRate(), window->RefreshRate(), options.noVsync,
                                       std::chrono::duration<double>(Clock::now() - frameStart).count());
    if (sleep > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    const auto now = Clock::now();
    if (stats) stats->Add(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  if (!options.screenshotPath.empty() && limit && ran < *limit) {
    Application::Fail(Application::ExitCouldNotRun,
                      fmt::format("No screenshot: the run ended after frame {}, before frame {}", ran, *limit));
  }
  runner.Finish(ran);
  GoToBackground();
  QuitPath();
  const int code = FinishAudio(Application::ExitCodeRequested());
  if (stats) stats->Print();
  return code;
}

}  // namespace app
