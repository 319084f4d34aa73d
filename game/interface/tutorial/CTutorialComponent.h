#pragma once
// The tutorial's steps. One step runs at a time (the controller builds it from the saved state):
// it waits for the menu it needs, points at its target with the highlight and the hand, and
// listens for the game event that ends it. Process starts the step over from its beginning
// (a menu reopening, a unit change); Release drops its listeners, its hands and its routine.

#include <vector>

#include <glm/vec3.hpp>

#include "game/core/CPlayerDataUnits.h"
#include "game/core/Enums.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform::ui {
class RectTransform;
}

namespace ZuvoEngine {
class CMenuBase;
}

namespace Cobaltfern {

class CArena;
class CArenaLevelController;
class CMenuArena;
class CMenuArenaWheel;
class CMenuManager;
class CPlayerDataManager;
class CTutorialController;
class CUnitBase;
class CUnitManager;

class CTutorialComponent {
 public:
  explicit CTutorialComponent(ETutorialState next) : nextState(next) {}
  virtual ~CTutorialComponent() = default;
  CTutorialComponent(const CTutorialComponent&) = delete;
  CTutorialComponent& operator=(const CTutorialComponent&) = delete;

  virtual void Init(CTutorialController& owner);
  virtual void UpdateComponent(float deltaTime) { stateTime += deltaTime; }
  virtual void Process() { Release(); }
  virtual void Release();
  void ChangeState();

  ETutorialState NextState() const { return nextState; }
  float StateTime() const { return stateTime; }

 protected:
  // The arena menu or the wheel when it is opening or open.
  CMenuArena* OpenArenaMenu() const;
  // What most steps wait for first: the arena menu when it is open (and, with `noBattle`, no
  // battle runs); otherwise none, and the step runs Process again when the menu starts opening.
  CMenuArena* ArenaMenuOrWait(bool noBattle = false);
  CMenuArenaWheel* OpenWheelMenu() const;
  bool IsMenuOpen(int menuId) const;
  // The running arena's parts (none outside the arena).
  CArena* Arena() const;
  CArenaLevelController* LevelController() const;
  CUnitManager* UnitManager() const;
  bool IsBattleRunning() const;
  // The first `most` player units of `kind` on the board, in the unit manager's order.
  std::vector<CUnitBase*> PlayerUnits(EUnit kind, std::size_t most) const;

  // Calls OnUnitAdded for every unit the player's units part adds, until released.
  void ListenUnitAdded();
  virtual void OnUnitAdded(SUnit /*added*/) {}
  // Calls OnBattleChanged whenever the arena's battle starts or ends, until released.
  void ListenBattleChanged();
  virtual void OnBattleChanged(bool /*active*/) {}

  // Runs Process again when a menu of type T starts opening (closing).
  template <class T>
  void ProcessOnMenuOpenStart();
  template <class T>
  void ProcessOnMenuCloseStart();
  void ListenMenuOpenStart(bool (*matches)(ZuvoEngine::CMenuBase*));
  void ListenMenuCloseStart(bool (*matches)(ZuvoEngine::CMenuBase*));
  // What a listened menu starting to close does: by default the step starts over.
  virtual void OnListenedMenuCloseStart() { Process(); }

  // The hand pointing at a button, or swiping between two points of the board.
  void PointHand(platform::ui::RectTransform& target);
  void SwipeHand(const glm::vec3& origin, const glm::vec3& target);

  bool ShowHighlight(platform::ui::RectTransform* target, glm::vec2 sizeOffset,
                     platform::ui::RectTransform* pressTarget = nullptr);

  CTutorialController* controller = nullptr;
  CMenuManager* menuManager = nullptr;
  CPlayerDataManager* playerDataManager = nullptr;
  float stateTime = 0.0f;
  ETutorialState nextState;
  // Set while the step runs its listeners; a released step ignores a raise already under way.
  bool listening = false;

 private:
  void OnMenuOpenStart(ZuvoEngine::CMenuBase* menu);
  void OnMenuCloseStart(ZuvoEngine::CMenuBase* menu);
  bool (*openMatches)(ZuvoEngine::CMenuBase*) = nullptr;
  bool (*closeMatches)(ZuvoEngine::CMenuBase*) = nullptr;
  bool listensUnitAdded = false;
  platform::Ref<CArenaLevelController> level;
};

// Watches the first units appear one after another.
class CTutorialComponentOpening final : public CTutorialComponent {
 public:
  static constexpr float FirstWait = 0.4f;
  static constexpr float ScaleTime = 0.4f;
  static constexpr float UnitWait = 0.5f;
  using CTutorialComponent::CTutorialComponent;
  void Process() override;
  void Release() override;
  void UpdateComponent(float deltaTime) override;

 private:
  platform::Routine OpeningRoutine();
  void RestoreScales();

  platform::RoutineHandle routine;
  // Every unit this step shrank: a step cut short puts them back to full size.
  std::vector<platform::Ref<CUnitBase>> shrunk;
  bool finished = false;
};

// Buys a unit of a type with the arena menu's button.
class CTutorialComponentBuyUnit final : public CTutorialComponent {
 public:
  CTutorialComponentBuyUnit(ETutorialState next, EUnitType type) : CTutorialComponent(next), unitType(type) {}
  void Process() override;
  void Release() override;
  EUnitType UnitType() const { return unitType; }

 private:
  void OnUnitAddedUi(SUnit unit, const platform::Transform* source);
  EUnitType unitType;
  bool listensUnits = false;
};

// Starts a battle with the fight button.
class CTutorialComponentPlayLevel final : public CTutorialComponent {
 public:
  using CTutorialComponent::CTutorialComponent;
  void Process() override;

 protected:
  void OnBattleChanged(bool active) override;
};

// Claims the reward wheel after the battle.
class CTutorialComponentSpinWheel final : public CTutorialComponent {
 public:
  using CTutorialComponent::CTutorialComponent;
  void Process() override;

 protected:
  // The wheel starting to close ends the step.
  void OnListenedMenuCloseStart() override { ChangeState(); }
  void OnBattleChanged(bool active) override;
};

// Merges two units of the rank below `unit` into one.
class CTutorialComponentMergeUnit final : public CTutorialComponent {
 public:
  CTutorialComponentMergeUnit(ETutorialState next, EUnit result) : CTutorialComponent(next), unit(result) {}
  void Process() override;
  void Release() override;

 protected:
  void OnUnitAdded(SUnit added) override;

 private:
  void OnUnitChanged(CUnitBase* changed);
  EUnit unit;
  platform::Ref<CUnitManager> units;
};

// Moves the merged unit to the front player row.
class CTutorialComponentMoveUnit final : public CTutorialComponent {
 public:
  static constexpr EUnit Unit = EUnit::Tank_02_STRV;
  static constexpr int FrontRow = 2;
  using CTutorialComponent::CTutorialComponent;
  void Process() override;

 protected:
  void OnUnitAdded(SUnit added) override;
};

}  // namespace Cobaltfern
