/*
 * Keeps the screen's size, density, safe area and sleep setting as process-wide values; the
 * setters replace them and the getters read them back.
 */
#include "platform/device/Screen.h"

namespace platform::Screen {
namespace {
int g_width = 720;
int g_height = 1280;
float g_dpi = 320.0f;
bool g_customSafeArea = false;
glm::vec4 g_safeArea{0.0f, 0.0f, 720.0f, 1280.0f};
int g_sleepTimeout = SystemSetting;
}  // namespace

int width() { return g_width; }
int height() { return g_height; }
float dpi() { return g_dpi; }
glm::vec4 safeArea() {
  // Follows the current size until SetSafeArea is called, then stays as given even when Set
  // changes the size.
  return g_customSafeArea ? g_safeArea : glm::vec4(0.0f, 0.0f, static_cast<float>(g_width), static_cast<float>(g_height));
}
int refreshRate() { return 60; }

void Set(int width, int height, float dpi) {
  // Sizes below 1 become 1, so callers can divide by them.
  g_width = width > 0 ? width : 1;
  g_height = height > 0 ? height : 1;
  g_dpi = dpi;
}

void SetSafeArea(glm::vec4 area) {
  g_safeArea = area;
  g_customSafeArea = true;
}

int sleepTimeout() { return g_sleepTimeout; }
void SetSleepTimeout(int timeout) { g_sleepTimeout = timeout; }

}  // namespace platform::Screen
