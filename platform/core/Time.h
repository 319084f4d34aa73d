#pragma once
// Frame time: scaled and unscaled delta and time, the time scale, real time since start and the
// frame count. A run uses either the wall clock or a fixed step on a virtual clock (headless),
// so a headless run is deterministic for a given seed and script.

namespace platform::Time {

float deltaTime();
float unscaledDeltaTime();
float time();
float unscaledTime();
float timeScale();
void SetTimeScale(float scale);
// Seconds since the run started: wall clock, or the virtual clock in fixed-step mode.
double realtimeSinceStartup();
float timeSinceLevelLoad();
int frameCount();

// Fixed-step mode advances every frame by `step` seconds of virtual time.
void UseFixedStep(float step);
void UseWallClock();
bool IsFixedStep();

// Called by the frame loop at the start of each frame.
void BeginFrame();
// Called when a scene is loaded non-additively.
void MarkLevelLoad();
// Back to frame 0 and time 0 (tests and a new run).
void Reset();

}  // namespace platform::Time
