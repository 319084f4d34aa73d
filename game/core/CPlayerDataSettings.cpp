/*
 * Holds the graphics and sound choices and pushes the graphics ones into the engine as soon as
 * they change. Quality and frame rate are written through ChangeQuality and ChangeFps, which clamp
 * to the battery saver, drop repeats, store the value, mark the record changed and only then touch
 * the engine. The constructor, the saver switch and Deserialize all rely on that path.
 * ScreenDownsample and RawScreenSize derive the render size from the current quality and the
 * screen.
 */
#include "game/core/CPlayerDataSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/CPlatform.h"
#include "game/core/CQualitySettings.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/render/Material.h"

namespace Cobaltfern {
namespace {

constexpr int kHighMemoryMB = 4500;
constexpr int kLowMemoryMB = 3200;

// None is a value of the type as well, so the playable levels are listed one by one; RenderWidth
// has to cover the same three.
bool IsPlayableQuality(ESettingsQuality value) {
  return value == ESettingsQuality::Low || value == ESettingsQuality::Medium || value == ESettingsQuality::Epic;
}

}  // namespace

CPlayerDataSettings::CPlayerDataSettings(CPlayerData& owner) : CPlayerDataBase(owner) {
  // The fields start at None and 0, which no device default equals, so both calls get past the
  // unchanged test and reach the engine.
  ChangeQuality(GetDefaultQuality());
  ChangeFps(GetDefaultFPS());
}

CPlayerDataSettings::~CPlayerDataSettings() { OnQualityChange.RemoveAllListeners(); }

void CPlayerDataSettings::SetBatterySaverMode(bool on) {
  if (batterySaverMode != on) MarkChanged();
  // Stored before the calls below, so OnQualityChange listeners already see the saver on.
  // Switching off returns early: quality stays Low and the rate stays 30 until they are set again.
  batterySaverMode = on;
  if (!on) return;
  ChangeFps(ETargetFPS::FPS30);
  ChangeQuality(ESettingsQuality::Low);
}

void CPlayerDataSettings::ChangeQuality(ESettingsQuality value) {
  // The clamp comes before the comparison, so a request for Epic under the saver counts as Low
  // and, with Low already active, ends without an event.
  if (batterySaverMode) value = ESettingsQuality::Low;
  if (value == quality) return;
  quality = value;
  MarkChanged();
  // The keywords add up: Epic has both on, Medium only the first, Low neither. Each level sets
  // both, so nothing is left over from the previous one.
  switch (value) {
    case ESettingsQuality::Epic:
      SetActiveKeyword(KeywordQualityMedium, true);
      SetActiveKeyword(KeywordQualityHigh, true);
      break;
    case ESettingsQuality::Medium:
      SetActiveKeyword(KeywordQualityMedium, true);
      SetActiveKeyword(KeywordQualityHigh, false);
      break;
    case ESettingsQuality::Low:
      SetActiveKeyword(KeywordQualityMedium, false);
      SetActiveKeyword(KeywordQualityHigh, false);
      break;
    default:
      break;
  }
  CQualitySettings::SetQualityLevel(static_cast<int>(value) - 1);
  OnQualityChange.Invoke(value);
}

void CPlayerDataSettings::ChangeFps(ETargetFPS choice) {
  if (batterySaverMode) choice = ETargetFPS::FPS30;
  if (choice == targetFPS) return;
  targetFPS = choice;
  MarkChanged();
  // targetFPS keeps the choice and only the engine gets the capped rate: FPS60 on a 50 Hz screen
  // is saved as FPS60 but runs at 50.
  platform::Application::SetTargetFrameRate(std::min(static_cast<int>(choice), ScreenRefreshRate()));
}

int CPlayerDataSettings::ScreenRefreshRate() { return platform::Screen::refreshRate(); }

int CPlayerDataSettings::RenderWidth(ESettingsQuality value) {
  switch (value) {
    case ESettingsQuality::Low: return 620;
    case ESettingsQuality::Medium: return 720;
    case ESettingsQuality::Epic: return 920;
    default: return 0;
  }
}

float CPlayerDataSettings::ScreenDownsample() const {
  if (!IsPlayableQuality(quality)) {
    throw std::out_of_range(fmt::format("CPlayerDataSettings: no render scale for quality {}", quality));
  }
  const int width = platform::Screen::width();
  if (width <= 0) return 1.0f;
  // The cap at the screen width keeps the scale at 1 or below: Low on a 1080-pixel width gives 620
  // / 1080, about 0.57, and on 480 pixels gives 1.
  return static_cast<float>(std::min(RenderWidth(quality), width)) / static_cast<float>(width);
}

glm::ivec2 CPlayerDataSettings::RawScreenSize() const {
  (void)ScreenDownsample();  // throws for a quality outside Low..Epic
  // ceil(scale x size) with scale = target / width, worked out in whole numbers: in floating point
  // 920 / 1080 x 1080 comes out a hair above 920 and would round up to 921.
  const long long width = std::max(platform::Screen::width(), 1);
  const long long height = std::max(platform::Screen::height(), 1);
  const long long target = std::min<long long>(RenderWidth(quality), width);
  // Adding width - 1 before dividing rounds the height up: Epic on 1080 x 2400 gives 920 x 2045,
  // from 2044.4.
  return {static_cast<int>(target), static_cast<int>((height * target + width - 1) / width)};
}

ESettingsQuality CPlayerDataSettings::GetDefaultQuality() {
  if (ZuvoEngine::CPlatform::IsIosPlatform()) return ESettingsQuality::Epic;
  const int memory = platform::Device::SystemMemoryMB();
  if (memory > kHighMemoryMB) return ESettingsQuality::Epic;
  if (memory <= kLowMemoryMB) return ESettingsQuality::Low;
  return ESettingsQuality::Medium;
}

ETargetFPS CPlayerDataSettings::GetDefaultFPS() {
  if (ZuvoEngine::CPlatform::IsIosPlatform()) return ETargetFPS::FPSMax;
  // Same limit as in GetDefaultQuality, so off iOS a device that defaults to Low also defaults to
  // 30.
  return platform::Device::SystemMemoryMB() <= kLowMemoryMB ? ETargetFPS::FPS30 : ETargetFPS::FPS60;
}

void CPlayerDataSettings::SetActiveKeyword(std::string_view keyword, bool on) {
  if (platform::ShaderKeyword::IsGlobalEnabled(keyword) == on) return;
  if (on) {
    platform::ShaderKeyword::EnableGlobal(keyword);
  } else {
    platform::ShaderKeyword::DisableGlobal(keyword);
  }
}

CPlayerDataSettingsSerialized CPlayerDataSettings::Serialize() const {
  // Filled by position: the order must match the members of CPlayerDataSettingsSerialized, and two
  // swapped bools would still compile.
  return CPlayerDataSettingsSerialized{quality, SoundEnabled, MusicEnabled, targetFPS, batterySaverMode};
}

void CPlayerDataSettings::Deserialize(const CPlayerDataSettingsSerialized& serialized) {
  // An older file without these settings holds 0 for both, which is no quality level (the
  // engine would get level -1) and no frame rate (the game would run at 0 frames per second).
  ESettingsQuality savedQuality = serialized.Quality;
  if (!IsPlayableQuality(savedQuality)) {
    savedQuality = GetDefaultQuality();
    platform::Log::Warning("CPlayerDataSettings: the saved quality {} is no quality level; using the device default {}",
                           serialized.Quality, savedQuality);
  }
  ETargetFPS savedFps = serialized.TargetFPS;
  if (!IsDefined(savedFps)) {
    savedFps = GetDefaultFPS();
    platform::Log::Warning("CPlayerDataSettings: the saved frame rate {} is no frame-rate choice; using the device default {}",
                           serialized.TargetFPS, savedFps);
  }
  SetQuality(savedQuality);
  SoundEnabled = serialized.SoundEnabled;
  MusicEnabled = serialized.MusicEnabled;
  SetTargetFPS(savedFps);
  // Coming last, a saved battery saver overrides the values just applied: a file that pairs it
  // with Epic still ends at Low and 30.
  SetBatterySaverMode(serialized.BatterySaverMode);
}

}  // namespace Cobaltfern
