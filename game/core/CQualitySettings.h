#pragma once
// The engine's quality level: which of the quality presets the renderer draws with (index 0
// Low, 1 Medium, 2 Epic). The settings part sets it; the renderer reads it, or hears about each
// change through the listener it installs.

#include <functional>

namespace Cobaltfern {

class CQualitySettings {
 public:
  CQualitySettings() = delete;

  static int GetQualityLevel() { return qualityLevel; }
  // Stores the level and tells the listener. A level outside 0..2 is passed on as it is.
  static void SetQualityLevel(int level);
  // The renderer's hook (empty: none).
  static void SetQualityLevelListener(std::function<void(int)> listener);

 private:
  static inline int qualityLevel = 0;
  static inline std::function<void(int)> qualityLevelListener;
};

}  // namespace Cobaltfern
