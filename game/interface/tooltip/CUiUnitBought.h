#pragma once
// The icons that pop a unit's picture over the button or slot a bought or granted player unit
// came from. The manager listens to the player units' OnUnitAddedUi, queues one command per unit
// and serves the queue 0.3 s apart, each with an icon from its pool (the pool grows by one when
// it is empty and never shrinks). An icon fades in, plays its pop, fades out and goes back.
//
// A command keeps a checked handle to its screen element: an element destroyed before its turn
// is skipped, never read.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Enums.h"
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace platform {
class Animation;
struct AnimationClip;
struct Sprite;
}  // namespace platform

namespace platform::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace platform::ui

namespace Cobaltfern {

class CConfigUnit;
class CGameController;
class CPlayerDataManager;
class CUiUnitBoughtManager;
class CResourceManagerUnit;
struct SUnit;

class CUiUnitBought : public platform::Component {
 public:
  static constexpr const char* ClipName = "UnitBoughtPop";
  static constexpr float FadeDuration = 0.2f;

  // Set by the template builder.
  platform::ui::Image* icon = nullptr;
  platform::Animation* anim = nullptr;

  int Index = 0;

  void Init(CUiUnitBoughtManager* owner, int index);
  // Shows `picture` (null: none) at the target's position with a random offset of up to half the
  // icon's size, fades in and plays the pop; at its end the icon fades out and goes back.
  void Set(const platform::Sprite* picture, glm::vec3 targetPosition);
  // Back to rest: scale one, hidden, the animation off.
  void Release();

  bool IsShown() const;
  platform::ui::CanvasGroup* CanvasGroup() const { return canvasGroup; }
  platform::ui::RectTransform* Rect() const { return rectTransform; }

  // The pop: a quick grow past full size and back, a small lift, then a short hold.
  static std::shared_ptr<const platform::AnimationClip> PopClip();

 private:
  void Fade(bool in, std::function<void()> onComplete);
  platform::Routine AnimationRoutine();

  CUiUnitBoughtManager* manager = nullptr;
  platform::ui::RectTransform* rectTransform = nullptr;
  platform::ui::CanvasGroup* canvasGroup = nullptr;
  platform::TweenHandle stateTween;
  platform::RoutineHandle animationRoutine;
};

class CUiUnitBoughtManager : public platform::Component {
 public:
  static constexpr const char* ObjectName = "UnitBoughtManager";
  static constexpr const char* TemplatePath = "Interface/UnitBought";
  // Over the menus (the buy buttons), under the game screen's panels.
  static constexpr int SortingOrder = 20;
  static constexpr int Capacity = 4;
  static constexpr float DelayBetweenIcons = 0.3f;

  struct SUnitBoughtCommand {
    EUnit Unit = EUnit::None;
    platform::Ref<platform::ui::RectTransform> Target;
  };

  // Builds the manager's canvas under `parent` (the gameplay root).
  static void Build(platform::GameObject& parent);
  // Registers the icon's template.
  static void RegisterTemplate();

  // The icon's object template.
  std::string template_ = TemplatePath;
  const std::string& Template() const { return template_; }

  // Takes the player data and the unit records from the roots.
  void Init(CGameController* game);
  // The same with the parts given (tests): listens to `data`'s OnUnitAddedUi when given.
  void Init(CPlayerDataManager* data, const CResourceManagerUnit* unitRecords);

  // Queues the pop of `kind` over `target` (a UI element): what a purchase or a reward calls
  // through OnUnitAddedUi, and what a caller without a record change may call itself.
  void ShowUnitBought(EUnit kind, const platform::Transform& target);
  // An icon's pop ended: it goes back to the pool.
  void Return(int index);

  int PoolCount() const { return static_cast<int>(pool.size()); }
  int QueueCount() const { return static_cast<int>(queue.size()); }
  int ActiveCount() const { return static_cast<int>(activeUnits.size()); }
  // Icons made so far (the pool and the active ones).
  int IconCount() const { return currentIndex; }
  const std::vector<CUiUnitBought*>& ActiveIcons() const { return activeUnits; }

 protected:
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  void OnUnitAddedUi(const SUnit& unit, const platform::Transform* target);
  void CreateIcons(int count);
  platform::Routine QueueRoutine();
  const platform::Sprite* Picture(EUnit kind) const;

  std::vector<CUiUnitBought*> pool;
  std::vector<SUnitBoughtCommand> queue;
  std::vector<CUiUnitBought*> activeUnits;
  platform::RoutineHandle queueRoutine;
  bool queueRunning = false;
  int currentIndex = 0;
  CPlayerDataManager* playerDataManager = nullptr;
  // Whether the player data came with a gameplay root, which must still stand when the
  // listener is removed (the record goes with it).
  bool dataFromRoot = false;
  platform::Ref<CGameController> gameController;
  const CResourceManagerUnit* units = nullptr;
};

}  // namespace Cobaltfern
