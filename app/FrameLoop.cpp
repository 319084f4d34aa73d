#include "app/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/io/Prefs.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/RenderSystem.h"
#include "platform/window/Window.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// The end of every run: quit hooks, the preference store, then the world goes away.
void QuitPath() {
  platform::World::SendQuit();
  platform::Prefs::Save();
  platform::World::Shutdown();
  platform::Tasks::Clear();
}

std::optional<long long> FrameLimit(const Options& o) {
  std::optional<long long> limit;
  if (o.frames) limit = *o.frames;
  if (o.seconds) {
    const long long n = static_cast<long long>(std::ceil(*o.seconds / o.dt - 1e-9));
    limit = limit ? std::min(*limit, n) : n;
  }
  return limit;
}

// Feeds the script's events for `frame` into the coming frame.
class ScriptFeed {
 public:
  explicit ScriptFeed(const std::vector<platform::Script::Event>& events) : events_(events) {}
  void Apply(long long frame) {
    while (next_ < events_.size() && events_[next_].frame <= frame) {
      std::string error;
      if (!platform::Script::Run(events_[next_], error)) {
        platform::Log::Error("Script line {}: {}", events_[next_].line, error);
      }
      ++next_;
      if (platform::Application::IsQuitRequested()) return;
    }
  }

 private:
  const std::vector<platform::Script::Event>& events_;
  std::size_t next_ = 0;
};

class FrameStats {
 public:
  void Add(double ms) { times_.push_back(ms); }
  void Print() {
    if (times_.empty()) return;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * sorted.size()))]; };
    double sum = 0;
    for (double t : times_) sum += t;
    std::printf("frame-stats: frames %zu, median %.2f ms, p99 %.2f ms, max %.2f ms, mean %.1f fps\n",
                times_.size(), at(0.5), at(0.99), sorted.back(), 1000.0 * times_.size() / sum);
  }

 private:
  std::vector<double> times_;
};

bool TakeScreenshot(platform::IRenderer& renderer, const std::string& path) {
  platform::Image image;
  if (!renderer.ReadScreen(image)) {
    platform::Log::Error("No pixels to write a screenshot from ({} renderer)", renderer.Name());
    return false;
  }
  if (!platform::WritePng(path, image)) return false;
  platform::Log::Info("Screenshot written to {}", path);
  return true;
}

}  // namespace

int RunHeadless(const Options& options, const std::vector<platform::Script::Event>& script) {
  using namespace platform;
  Time::UseFixedStep(options.dt);
  Application::SetHeadless(true);
  NullRenderer renderer;
  ScriptFeed feed(script);
  FrameStats stats;
  const auto limit = FrameLimit(options);
  long long frame = 0;
  while (!Application::IsQuitRequested() && (!limit || frame < *limit)) {
    ++frame;
    feed.Apply(frame);
    if (Application::IsQuitRequested()) break;
    const auto start = Clock::now();
    Input::BeginFrame();
    World::Frame([&] { RenderSystem::Render(renderer); });
    stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  if (!options.screenshotPath.empty()) TakeScreenshot(renderer, options.screenshotPath);
  QuitPath();
  if (options.frameStats) stats.Print();
  return 0;
}

int RunWindowed(const Options& options, const std::vector<platform::Script::Event>& script) {
  using namespace platform;
  std::string error;
  WindowOptions windowOptions;
  windowOptions.vsync = !options.noVsync;
  auto window = Window::Open(windowOptions, error);
  if (!window) {
    std::fprintf(stderr,
                 "cobaltfern: no window could be opened (%s).\n"
                 "Without a display, run the game headless: cobaltfern --headless [--frames N] [--script FILE]\n",
                 error.c_str());
    return 1;
  }
  auto renderer = GlRenderer::Create();
  if (!renderer) {
    std::fprintf(stderr, "cobaltfern: the OpenGL renderer could not start; run with --headless instead\n");
    return 1;
  }
  Application::SetHeadless(false);
  Screen::Set(window->Width(), window->Height());
  if (options.frames || options.seconds) {
    Time::UseFixedStep(options.dt);  // measured runs step like headless ones
  } else {
    Time::UseWallClock();
  }
  ScriptFeed feed(script);
  FrameStats stats;
  const auto limit = FrameLimit(options);
  std::vector<WindowEvent> events;
  long long frame = 0;
  auto last = Clock::now();
  while (!Application::IsQuitRequested() && (!limit || frame < *limit)) {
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
    feed.Apply(frame);
    if (Application::IsQuitRequested()) break;
    Input::BeginFrame();
    World::Frame([&] { RenderSystem::Render(*renderer); });
    const bool lastFrame = limit && frame == *limit;
    if (lastFrame && !options.screenshotPath.empty()) TakeScreenshot(*renderer, options.screenshotPath);
    window->SwapBuffers();
    const auto now = Clock::now();
    stats.Add(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  QuitPath();
  if (options.frameStats) stats.Print();
  return 0;
}

}  // namespace app
