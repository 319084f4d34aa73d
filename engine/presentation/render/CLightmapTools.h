#pragma once
// Scene preparation for baking lightmaps: objects switched on or off while a bake runs
// (CLightmappDisable) and objects lifted apart and activated for it, then put back
// (CLightMapSettings). CConfigLightmapping holds the height step between prepared objects.

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

#include "engine/core/CScriptableSingleton.h"
#include "platform/core/Component.h"

namespace ZuvoEngine {

class CConfigLightmapping : public CScriptableSingleton<CConfigLightmapping> {
 public:
  static constexpr const char* AssetPath = "Configs";
  // The height step between prepared objects.
  static constexpr float C_INCRESING_Y_VALUE = 200.0f;
};

void from_json(const nlohmann::json& j, CConfigLightmapping& out);

enum class ELightmappState : std::int32_t { None = 0, Enable = 1, Disable = 2 };

class CLightmappDisable : public platform::Component {
 public:
  std::string Notes = "Enable - Na bake se zapne. Disable - Na bake se vypne.";
  ELightmappState StateForLightmapping = ELightmappState::None;

  // Enable: active exactly while baking; Disable: active exactly while not baking.
  void SetState(bool baking);
};

// A timeline player on a prepared object: the bake needs it at its first frame.
class IPlayableDirector {
 public:
  virtual ~IPlayableDirector() = default;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void SetTime(double time) = 0;
};

class CLightMapSettings : public platform::Component {
 public:
  float yValue = 0.0f;
  bool automaticSetYValue = true;

  // Activates the object and lifts it to counter x the height step (or to `yValue`); the state
  // and height of before the first call are kept for Revert.
  void SetState(int counter);
  // Puts back the remembered active state and height.
  void Revert();

  // The timeline player on the object, when it has one (found by the caller's scene set-up).
  IPlayableDirector* director = nullptr;

  std::optional<float> PrevPositionY() const { return prevPositionY; }
  std::optional<bool> PrevActive() const { return prevActive; }

 private:
  std::optional<float> prevPositionY;
  std::optional<bool> prevActive;
};

}  // namespace ZuvoEngine
