#pragma once
// Platform flags, fixed for the build. This game ships as an Android build, and the desktop
// program runs the Android code paths, so every flag reads as on an Android phone.

#include <array>
#include <cstddef>

namespace ZuvoEngine {

enum class EPlatform { None = 0, Android = 1, IOs = 2, Standalone = 3 };

inline const char* EPlatformName(EPlatform value) {
  static constexpr std::array<const char*, 4> kNames{"None", "Android", "IOs", "Standalone"};
  const auto i = static_cast<std::size_t>(value);
  return i < kNames.size() ? kNames[i] : "Unknown";
}

class CPlatform {
 public:
  CPlatform() = delete;

  static constexpr bool IsEditor() { return false; }
  static constexpr bool IsAndroidPlatform() { return true; }
  static constexpr bool IsIosPlatform() { return false; }
  static constexpr bool IsStandalone() { return false; }
  static constexpr bool IsWindows() { return false; }
  static constexpr bool IsMac() { return false; }
  static constexpr bool IsLinux() { return false; }
  static constexpr EPlatform Platform() { return EPlatform::Android; }
  static constexpr bool IsMobilePlatform() { return true; }
  static constexpr bool IsAndroidDevice() { return true; }
  static constexpr bool IsIosDevice() { return false; }
  static constexpr bool IsMobileDevice() { return true; }
  static constexpr bool IsStandaloneOrEditor() { return false; }
};

}  // namespace ZuvoEngine
