#pragma once
// Open and close animations of menus. A strategy is a configuration asset
// (assets/Resources/Configs/MenuStrategies/<name>.json) that a menu clones once at its set-up, so
// every menu animates with its own state. The menu drives the clone it chose at opening:
//
//   opening: OnStartOpening, then each frame IsOpened is asked first and OnUpdateOpening runs
//            only while it answers false, then OnStopOpening
//   closing: OnStartClosing, IsClosed / OnUpdateClosing each frame, OnStopClosing
//
// The asset names its class; fields left out keep their defaults:
//   { "class": "CMenuStrategyBlend", "speed": 4.0, "delay": 0.0, "ignoreTimescale": true }

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace ZuvoEngine {

class CMenuBase;

class CMenuStrategyBase {
 public:
  virtual ~CMenuStrategyBase() = default;

  // The menu's private copy: the editor fields and the run-time state as they stand.
  virtual std::unique_ptr<CMenuStrategyBase> Clone() const = 0;
  virtual const char* ClassName() const = 0;

  virtual bool IsOpened() const = 0;
  virtual bool IsClosed() const = 0;
  // A description of what the menu lacks for this strategy, or none when it suits.
  virtual std::optional<std::string> IsValid(const CMenuBase& menu) const = 0;
  // Editor check: adds the component the strategy needs to the menu's object.
  virtual void Validate(CMenuBase& /*menu*/) const {}

  virtual void OnStartOpening(CMenuBase& /*menu*/) {}
  virtual void OnUpdateOpening(CMenuBase& /*menu*/) {}
  virtual void OnStopOpening(CMenuBase& /*menu*/) {}
  virtual void OnStartClosing(CMenuBase& /*menu*/) {}
  virtual void OnUpdateClosing(CMenuBase& /*menu*/) {}
  virtual void OnStopClosing(CMenuBase& /*menu*/) {}
  // Puts the menu straight into its open look.
  virtual void OpenRaw(CMenuBase& /*menu*/) {}

  // Called whenever the asset is enabled: when it is loaded and when it is cloned.
  virtual void OnEnable() {}

 protected:
  CMenuStrategyBase() = default;
  CMenuStrategyBase(const CMenuStrategyBase&) = default;
  CMenuStrategyBase& operator=(const CMenuStrategyBase&) = default;
};

// Reads one strategy asset by resources path ("Configs/MenuStrategies/Blend"). Null (logged) when
// it is missing, names no known class or does not parse. Cached per path.
std::shared_ptr<const CMenuStrategyBase> LoadMenuStrategy(const std::string& path);
// The same from JSON already read; `origin` names it in log lines.
std::unique_ptr<CMenuStrategyBase> MakeMenuStrategy(const nlohmann::json& json, const std::string& origin);

}  // namespace ZuvoEngine
