/*
 * Runs one covering activity at a time as a small state machine, from pending to active to ended,
 * stepped by the frame loop. Begin stores the request, and Advance starts it, counts its time and
 * finishes it, telling the application about focus and pause on the way. The banner height is
 * separate state that does not pause the game. Draw paints placeholders from the same state, which
 * has no lock and belongs to the main thread.
 */
#include "platform/sdk/CoveringActivity.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"

namespace platform::sdk::CoveringActivity {
namespace {

struct State {
  bool driven = false;
  bool pending = false;  // asked for; starts at the next Advance
  bool active = false;
  std::string label;
  double seconds = 0.0;
  double elapsed = 0.0;
  std::function<void()> onEnd;
  float bannerHeight = 0.0f;
  bool hooked = false;
};

State& S() {
  static State state;
  if (!state.hooked) {
    state.hooked = true;
    // A reset drops the activity without running its onEnd or notifying the application. The
    // driven flag is kept, so the frame loop need not call Drive again.
    World::AddResetHook([] {
      State& s = S();
      s.pending = s.active = false;
      s.label.clear();
      s.onEnd = nullptr;
      s.bannerHeight = 0.0f;
    });
  }
  return state;
}

void End() {
  State& s = S();
  // The handler is taken out and active cleared before anything is called, so an onEnd that calls
  // Begin starts a fresh activity and its new handler is not wiped.
  std::function<void()> onEnd = std::move(s.onEnd);
  s.onEnd = nullptr;
  s.active = false;
  Log::Info("Covering activity ended: {}", s.label);
  Application::NotifyPause(false);
  Application::NotifyFocus(true);
  if (onEnd) onEnd();
}

}  // namespace

void Begin(std::string label, double seconds, std::function<void()> onEnd) {
  State& s = S();
  if (!s.driven) {
    // No frame loop to pause: the activity is over at once, on the next frame.
    MainThread::Post([onEnd = std::move(onEnd)] {
      if (onEnd) onEnd();
    });
    return;
  }
  if (s.active || s.pending) {
    std::function<void()> previous = std::move(s.onEnd);
    // The replaced activity's handler is posted, not called, so it does not run inside Begin.
    if (previous) MainThread::Post(std::move(previous));
  }
  s.label = std::move(label);
  // A negative, infinite or NaN duration becomes 0, which would otherwise end at once or never.
  s.seconds = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
  s.elapsed = 0.0;
  s.onEnd = std::move(onEnd);
  // Replacing an activity already up keeps it up with the new label and time, so focus loss and
  // pause are not sent twice. One still pending stays pending.
  s.pending = !s.active;
}

bool IsActive() { return S().active; }
const std::string& Label() { return S().label; }

void Drive(bool driven) { S().driven = driven; }

void Advance(double seconds) {
  State& s = S();
  if (s.pending) {
    s.pending = false;
    s.active = true;
    s.elapsed = 0.0;
    Log::Info("Covering activity started: {} for {} s", s.label, s.seconds);
    Application::NotifyFocus(false);
    Application::NotifyPause(true);
    // The starting frame's time is not counted: with 0 seconds one Advance starts the activity and
    // the next ends it.
    return;
  }
  if (!s.active) return;
  s.elapsed += std::max(0.0, seconds);
  // The small tolerance absorbs rounding: ten steps of 0.1 add up to just under 1.0 but still end
  // a one-second activity.
  if (s.elapsed + 1e-9 >= s.seconds) End();
}

void SetBanner(float heightPx) { S().bannerHeight = std::max(0.0f, heightPx); }
float BannerHeight() { return S().bannerHeight; }

void Draw(IRenderer& renderer) {
  const State& s = S();
  if (!s.active && s.bannerHeight <= 0.0f) return;
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  const std::shared_ptr<Font>& font = Font::DefaultBold();
  renderer.BeginScreen();
  if (s.bannerHeight > 0.0f) {
    // The bar starts at y = 0, the bottom edge here, and is never taller than the screen.
    const Rect bar{0.0f, 0.0f, w, std::min(s.bannerHeight, h)};
    UiQuad quad;
    quad.rect = bar;
    quad.color = Color(0.93f, 0.93f, 0.93f, 1.0f);
    renderer.DrawQuad(quad);
    if (font) {
      TextSettings text;
      // The text is 40% of the bar's height within 10 to 28: a bar of 50 gives 20, one of 100
      // gives 28.
      text.size = std::clamp(bar.height * 0.4f, 10.0f, 28.0f);
      renderer.DrawText(*font, "Ad banner (stand-in)", text, bar, TextAlignment::MiddleCenter,
                        Color(0.25f, 0.25f, 0.25f, 1.0f));
    }
  }
  // Drawn after the banner, so the opaque panel hides it while an activity is up.
  if (s.active) {
    UiQuad quad;
    quad.rect = Rect{0.0f, 0.0f, w, h};
    quad.color = Color(0.08f, 0.08f, 0.1f, 1.0f);
    renderer.DrawQuad(quad);
    if (font) {
      TextSettings text;
      text.size = std::clamp(w * 0.05f, 14.0f, 40.0f);
      text.maxWidth = w * 0.9f;
      const double left = std::max(0.0, s.seconds - s.elapsed);
      // Rounded up, so with 3.8 s left it shows 4 and reaches 0 just when no time is left.
      renderer.DrawText(*font, fmt::format("{}\n{:.0f} s", s.label, std::ceil(left)), text, Rect{0.0f, 0.0f, w, h},
                        TextAlignment::MiddleCenter, Colors::White);
    }
  }
}

}  // namespace platform::sdk::CoveringActivity
