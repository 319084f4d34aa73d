#pragma once
// The player's graphics and sound choices. The graphics ones apply at once: a quality level
// (engine quality level, global shader keywords "_QUALITY_MEDIUM" and "_QUALITY_HIGH", render
// scale) and a target frame rate; the battery saver forces the lowest of both. A new part
// starts from the device's defaults, chosen by its memory.

#include <glm/vec2.hpp>

#include <string_view>

#include "engine/core/CEvent.h"
#include "game/core/CPlayerDataBase.h"
#include "game/core/CPlayerDataSerialized.h"
#include "game/core/Enums.h"

namespace Cobaltfern {

class CPlayerDataSettings : public CPlayerDataBase {
 public:
  static constexpr const char* KeywordQualityMedium = "_QUALITY_MEDIUM";
  static constexpr const char* KeywordQualityHigh = "_QUALITY_HIGH";

  // Applies the device's default quality and frame rate; battery saver off, sound and music on.
  explicit CPlayerDataSettings(CPlayerData& owner);
  ~CPlayerDataSettings() override;

  bool SoundEnabled = true;
  bool MusicEnabled = true;

  ESettingsQuality Quality() const { return quality; }
  void SetQuality(ESettingsQuality value) { ChangeQuality(value); }
  ETargetFPS TargetFPS() const { return targetFPS; }
  void SetTargetFPS(ETargetFPS value) { ChangeFps(value); }
  bool BatterySaverMode() const { return batterySaverMode; }
  // Switching it on drops to 30 frames per second and Low quality; switching it off changes
  // nothing else.
  void SetBatterySaverMode(bool on);

  // Low while the battery saver is on; nothing when unchanged; else keywords, the engine's
  // quality level (quality - 1) and OnQualityChange.
  void ChangeQuality(ESettingsQuality value);
  // 30 while the battery saver is on; nothing when unchanged; else the engine's target frame
  // rate becomes min(choice, the screen's refresh rate).
  void ChangeFps(ETargetFPS choice);

  static int ScreenRefreshRate();
  // Render scale: min(the quality's target width, screen width) / screen width. Throws
  // std::out_of_range for a quality outside Low..Epic.
  float ScreenDownsample() const;
  // The scaled screen size, each side rounded up.
  glm::ivec2 RawScreenSize() const;

  // Epic on iOS; else by memory: above 4500 MB Epic, 3200 MB or less Low, otherwise Medium.
  static ESettingsQuality GetDefaultQuality();
  // FPSMax on iOS; else 30 for 3200 MB or less, otherwise 60.
  static ETargetFPS GetDefaultFPS();
  // Enables or disables a global shader keyword, only when its state differs.
  static void SetActiveKeyword(std::string_view keyword, bool on);
  // The target width in pixels of a quality, or 0 for a quality outside Low..Epic.
  static int RenderWidth(ESettingsQuality value);

  void Dispose() { OnQualityChange.RemoveAllListeners(); }

  CPlayerDataSettingsSerialized Serialize() const;
  // Applies the quality, the two sound flags, the frame rate and last the battery saver through
  // their setters. A quality or frame rate outside its enumeration (an incomplete older file)
  // takes the device default instead.
  void Deserialize(const CPlayerDataSettingsSerialized& serialized);

  ZuvoEngine::CEvent<ESettingsQuality> OnQualityChange;

 private:
  ETargetFPS targetFPS = static_cast<ETargetFPS>(0);
  bool batterySaverMode = false;
  ESettingsQuality quality = ESettingsQuality::None;
};

}  // namespace Cobaltfern
