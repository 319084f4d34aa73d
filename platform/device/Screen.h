#pragma once
// The screen (the window, or the virtual screen of a headless run).

#include <glm/vec4.hpp>

namespace platform::Screen {

int width();
int height();
float dpi();
// x, y, width, height in pixels.
glm::vec4 safeArea();
int refreshRate();
void Set(int width, int height, float dpi = 320.0f);
void SetSafeArea(glm::vec4 area);

// How long the display waits before it dims and sleeps: never, or the system's own setting (the
// window lets the screen saver run). The window follows the value each frame.
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
int sleepTimeout();
void SetSleepTimeout(int timeout);

}  // namespace platform::Screen
