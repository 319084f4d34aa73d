/*
 * Holds one shared clock that BeginFrame advances once per frame; most getters return the values
 * it stored, so they agree for the whole frame. The exception is realtimeSinceStartup, which reads
 * the steady clock live in wall-clock mode. Totals are kept as double and narrowed to float on
 * return.
 */
#include "platform/core/Time.h"

#include <algorithm>
#include <chrono>

namespace platform::Time {
namespace {

struct Clock {
  bool fixed = true;
  float step = 1.0f / 60.0f;
  float scale = 1.0f;
  float delta = 0.0f;
  float unscaledDelta = 0.0f;
  double time = 0.0;
  double unscaled = 0.0;
  double levelLoad = 0.0;
  int frames = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last = start;
};

Clock& C() {
  static Clock clock;
  return clock;
}

}  // namespace

float deltaTime() { return C().delta; }
float unscaledDeltaTime() { return C().unscaledDelta; }
float time() { return static_cast<float>(C().time); }
float unscaledTime() { return static_cast<float>(C().unscaled); }
float timeScale() { return C().scale; }
void SetTimeScale(float scale) { C().scale = std::max(0.0f, scale); }

double realtimeSinceStartup() {
  const Clock& c = C();
  if (c.fixed) return c.unscaled;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - c.start).count();
}

float timeSinceLevelLoad() { return static_cast<float>(C().time - C().levelLoad); }
int frameCount() { return C().frames; }

void UseFixedStep(float step) {
  C().fixed = true;
  C().step = step > 0.0f ? step : 1.0f / 60.0f;
}

void UseWallClock() {
  C().fixed = false;
  // Measuring restarts here, so the next delta leaves out the time spent in fixed-step mode.
  C().last = std::chrono::steady_clock::now();
}

bool IsFixedStep() { return C().fixed; }

void BeginFrame() {
  Clock& c = C();
  float dt = c.step;
  if (!c.fixed) {
    const auto now = std::chrono::steady_clock::now();
    dt = std::chrono::duration<float>(now - c.last).count();
    c.last = now;
    dt = std::min(dt, 1.0f / 3.0f);  // a long stall (a debugger, a minimised window) is not a huge step
  }
  // The first wall-clock frame gets 0, as `last` may date from well before the loop began.
  if (c.frames == 0) dt = c.fixed ? c.step : 0.0f;
  c.unscaledDelta = dt;
  // With dt 0.02 and scale 0.5, delta is 0.01 while unscaledDelta stays 0.02.
  c.delta = dt * c.scale;
  c.unscaled += c.unscaledDelta;
  c.time += c.delta;
  ++c.frames;
}

void MarkLevelLoad() { C().levelLoad = C().time; }

void Reset() {
  Clock& c = C();
  const bool fixed = c.fixed;
  const float step = c.step;
  // A new Clock also takes a new start time; only the mode and the step survive.
  c = Clock{};
  c.fixed = fixed;
  c.step = step;
}

}  // namespace platform::Time
