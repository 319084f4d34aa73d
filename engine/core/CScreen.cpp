/*
 * Serves the size getters from one function-local cache, filled by the first call and refilled by
 * the first call after a world reset.
 */
#include "engine/core/CScreen.h"

#include "platform/core/World.h"
#include "platform/device/Screen.h"

namespace ZuvoEngine {

namespace {

struct ScreenSize {
  bool read = false;
  int width = 0;
  int height = 0;
};

ScreenSize& Cached() {
  static ScreenSize size;
  // A static's initialiser runs once, so repeated calls don't add further reset hooks.
  static const bool hooked = [] {
    // A new world (tests) reads the size afresh.
    platform::World::AddResetHook([] {
      // Only the flag is cleared; the old width and height stay until the next call overwrites
      // them.
      Cached().read = false;
      CScreen::lastSafeAreaRecalculationFrame = -1;
    });
    return true;
  }();
  (void)hooked;
  if (!size.read) {
    size.width = platform::Screen::width();
    size.height = platform::Screen::height();
    size.read = true;
  }
  return size;
}

}  // namespace

int CScreen::width() { return Cached().width; }
int CScreen::height() { return Cached().height; }
glm::vec2 CScreen::Size() {
  const ScreenSize& size = Cached();
  return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

}  // namespace ZuvoEngine
