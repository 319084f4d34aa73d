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

}  // namespace platform::Screen
