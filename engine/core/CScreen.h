#pragma once
// The screen size in pixels, read from the platform once when first asked for and kept.

#include <glm/vec2.hpp>

namespace ZuvoEngine {

class CScreen {
 public:
  CScreen() = delete;

  static int width();
  static int height();
  // (width, height) as floats.
  static glm::vec2 Size();

  // Kept for the safe-area code; nothing reads it.
  static inline int lastSafeAreaRecalculationFrame = -1;
};

}  // namespace ZuvoEngine
