#pragma once
// Plays tween assets on its own object. Each asset is cloned once for this tweener and the clone
// kept for the tweener's life; playing an asset stops the one playing before. The default asset
// starts when the component is created and whenever it is enabled (with autoActive) and stops
// when it is disabled. As a menu part it pauses while its menu is closed.

#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/presentation/menu/IMenuPart.h"
#include "engine/presentation/tween/CTween.h"
#include "platform/core/Component.h"

namespace ZuvoEngine {

class CTweener : public platform::Component, public IMenuPartOpenStart, public IMenuPartCloseEnd {
 public:
  // The default asset (set by the template builder).
  std::shared_ptr<const CTween> tween;
  bool autoActive = true;
  bool pauseTweenWhenMenuCloses = true;
  // Clones by the asset's instance id.
  std::unordered_map<int, std::unique_ptr<CTween>> tweenInstanceDictionary;
  CTween* actualTween = nullptr;

  void OnMenuOpenStart() override;
  void OnMenuCloseEnd() override;

  platform::GameObject* Target() const { return &gameObject(); }
  bool IsTweening() const { return actualTween != nullptr && actualTween->IsTweening; }

  // Plays the default asset.
  void Tween(std::function<void()> onComplete = {});
  // Plays `asset` (null: logged, nothing plays).
  void Tween(const CTween* asset, std::function<void()> onComplete);
  // This tweener's clone of `asset`, made and initialised on the first request.
  CTween* GetTweenInstance(const CTween& asset);
  void Stop();
  void SetPause(bool paused);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
};

}  // namespace ZuvoEngine
