#pragma once
// The game's three arena-enter triggers:
// - boss incoming: at its level, the boss warning opens 1 s after the entry and closes 3 s later,
//   until the player has seen it;
// - cross promotion: at or above its level, after enough victories or defeats in this run, until
//   the other game is installed or while the menu was already shown today;
// - rate us: the game's own rate menu at its levels, else the store's review prompt at its levels,
//   once per level, until the player has rated.
//
// Each trigger reads the player record and the content from the roots at Init, unless they were
// given before; an opener left empty is the gameplay root's menu manager's.

#include <cstdint>
#include <functional>
#include <optional>

#include "game/interface/triggers/IUiArenaTrigger.h"
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace Cobaltfern {

class CConfigBossIncoming;
class CConfigCrossPromo;
class CConfigRateUs;
class CMenuManager;
class CPlayerDataManager;
class CResources;
class IRemoteValues;

class CUiArenaTriggerBase : public platform::Component, public IUiArenaTrigger {
 public:
  // The player record and the content; taken from the roots at Init when not set.
  CPlayerDataManager* playerDataManager = nullptr;
  const CResources* resources = nullptr;

  bool DoNotOpenAfterOneOfMenusOpened() override { return false; }

 protected:
  void TakeRoots();
  // The gameplay root's menu manager, or none.
  static platform::Ref<CMenuManager> GameMenus();
};

class CUiArenaTriggerBossIncoming : public CUiArenaTriggerBase {
 public:
  static constexpr float OpenDelay = 1.0f;
  static constexpr float ShowDuration = 3.0f;

  CUiArenaTriggerBossIncoming();

  const CConfigBossIncoming* bossIncoming = nullptr;
  std::function<void()> openBossIncoming;
  std::function<void()> closeBossIncoming;

  void Init(CArena* arena) override;
  void OnArenaEnter(int level) override;
  bool DeactivateTrigger() override;

  bool IsSequenceRunning() const { return menuSequence.IsActive(); }

 private:
  platform::TweenHandle menuSequence;
};

class CUiArenaTriggerCrossPromo : public CUiArenaTriggerBase {
 public:
  CUiArenaTriggerCrossPromo();

  const CConfigCrossPromo* config = nullptr;
  std::function<void()> openCrossPromo;

  void Init(CArena* arena) override;
  void OnArenaEnter(int level) override;
  bool DeactivateTrigger() override;

  std::int32_t VictoryCountAtGameStarted() const { return victoryCountAtGameStarted; }
  std::int32_t LossCountAtGameStarted() const { return lossCountAtGameStarted; }

 private:
  std::int32_t victoryCountAtGameStarted = 0;
  std::int32_t lossCountAtGameStarted = 0;
};

class CUiArenaTriggerRateUs : public CUiArenaTriggerBase {
 public:
  // The answer of the store's review prompt: true when its flow ran through, false on an error,
  // nothing when it never answers.
  using NativeReviewAnswer = std::function<void(std::optional<bool>)>;

  CUiArenaTriggerRateUs();

  const CConfigRateUs* rateUsCfg = nullptr;
  // The remote lists of rate levels; the game root's remote values when not set.
  const IRemoteValues* remoteValues = nullptr;
  // Queues the game's rate menu.
  std::function<void()> openRateUsMenu;
  // Asks the store's review prompt.
  std::function<void(NativeReviewAnswer)> showNativeRateUs;

  void Init(CArena* arena) override;
  void OnArenaEnter(int level) override;
  bool DeactivateTrigger() override;

 private:
  void OnNativeAnswer(std::optional<bool> answer);
};

}  // namespace Cobaltfern
