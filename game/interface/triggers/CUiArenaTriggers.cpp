/*
 * Decides on arena entry whether to show the boss warning, the cross-promotion menu or a rating
 * prompt. Each trigger's Init takes player data and resources from the game roots and fills in
 * just what is still unset, so callbacks and data given beforehand stay in force.
 * DeactivateTrigger then tells whether the trigger is finished, and OnArenaEnter checks its
 * conditions and calls the opening callback. The menu callbacks hold checked references, so one
 * that outlives the menu manager does nothing.
 */
#include "game/interface/triggers/CUiArenaTriggers.h"

#include <charconv>
#include <string>
#include <system_error>
#include <utility>

#include "engine/services/review/CNativeRateUsDialog.h"
#include "game/core/CBaseGame.h"
#include "game/core/CConfigSingleAssets.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CResources.h"
#include "game/core/CTime.h"
#include "game/core/IRemoteValues.h"
#include "game/interface/menus/CMenuManager.h"
#include "game/services/CAnalytics.h"
#include "platform/core/Log.h"

namespace Cobaltfern {
namespace {

// The remote values by key name, through the game root (the built-in defaults without one).
class GameRootRemoteValues final : public IRemoteValues {
 public:
  // A name that matches no key gives an empty string, which GetIntValue in turn reads as 0.
  std::string GetStringValue(std::string_view key) const override {
    const auto id = EnumFromName<ERemoteConfigKey>(key);
    return id ? CBaseGame::RemoteString(*id) : std::string();
  }
  // The whole text must be a number that fits: "12" gives 12, while "12s", " 12", an empty text or
  // an overflowing value gives 0.
  std::int32_t GetIntValue(std::string_view key) const override {
    const std::string text = GetStringValue(key);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
  }
};

// Holds no values of its own and lives as long as the program, so triggers may keep a pointer to
// it.
const GameRootRemoteValues gameRootRemoteValues;

}  // namespace

// Empty without a game controller; the Init methods then leave their menu callbacks as they were.
platform::Ref<CMenuManager> CUiArenaTriggerBase::GameMenus() {
  return CGameController::IsNull() ? platform::Ref<CMenuManager>() : platform::Ref<CMenuManager>(CGameController::Instance()->MenuManager());
}

// Each root is checked on its own, since either may be absent, and a pointer that is already set
// is not replaced.
void CUiArenaTriggerBase::TakeRoots() {
  if (playerDataManager == nullptr && !CGameController::IsNull()) {
    playerDataManager = CGameController::Instance()->PlayerDataManager();
  }
  if (resources == nullptr && !CBaseGame::IsNull()) resources = CBaseGame::Instance()->Resources();
}

// ---- boss incoming ---------------------------------------------------------------------------

CUiArenaTriggerBossIncoming::CUiArenaTriggerBossIncoming() = default;

void CUiArenaTriggerBossIncoming::Init(CArena* /*arena*/) {
  TakeRoots();
  if (const platform::Ref<CMenuManager> menus = GameMenus(); menus.Get() != nullptr) {
    if (!openBossIncoming) {
      openBossIncoming = [menus] {
        if (CMenuManager* manager = menus.Get()) manager->OpenBossIncoming();
      };
    }
    if (!closeBossIncoming) {
      closeBossIncoming = [menus] {
        if (CMenuManager* manager = menus.Get()) manager->CloseBossIncomingMenu();
      };
    }
  }
  if (bossIncoming == nullptr && resources != nullptr) bossIncoming = resources->BossIncoming();
}

bool CUiArenaTriggerBossIncoming::DeactivateTrigger() {
  return playerDataManager != nullptr && playerDataManager->Other().BossIsComingSeen;
}

void CUiArenaTriggerBossIncoming::OnArenaEnter(int level) {
  // The level must match exactly; entering a higher one shows no warning.
  if (bossIncoming == nullptr || level != bossIncoming->ShowAtLevel()) return;
  // A new entry before the last warning closed starts the warning again, once.
  menuSequence.Kill();
  menuSequence = platform::Tweens::Sequence();
  // The warning opens OpenDelay after the entry and closes ShowDuration after it opened.
  menuSequence.AppendInterval(OpenDelay)
      .AppendCallback([this] {
        if (openBossIncoming) openBossIncoming();
      })
      .AppendInterval(ShowDuration)
      .SetTarget(&gameObject())
      .OnComplete([this] {
        if (closeBossIncoming) closeBossIncoming();
        menuSequence = {};
      });
}

// ---- cross promotion -------------------------------------------------------------------------

CUiArenaTriggerCrossPromo::CUiArenaTriggerCrossPromo() = default;

void CUiArenaTriggerCrossPromo::Init(CArena* /*arena*/) {
  TakeRoots();
  if (const platform::Ref<CMenuManager> menus = GameMenus(); menus.Get() != nullptr && !openCrossPromo) {
    openCrossPromo = [menus] {
      if (CMenuManager* manager = menus.Get()) manager->OpenCrossPromo();
    };
  }
  if (config == nullptr && resources != nullptr) config = resources->CrossPromo();
  if (playerDataManager != nullptr) {
    // The counts at Init are the baseline for OnArenaEnter, so only battles since then matter, and
    // another Init starts the count again.
    victoryCountAtGameStarted = playerDataManager->Progress().VictoryCount;
    lossCountAtGameStarted = playerDataManager->Progress().DefeatCount;
  }
}

bool CUiArenaTriggerCrossPromo::DeactivateTrigger() {
  if (playerDataManager == nullptr) return false;
  const CPlayerDataOther& other = playerDataManager->Other();
  // The comparison also holds when the stored day lies ahead of today, as after the clock was set
  // back. The manager drops the trigger on a true answer, so a new day is noticed at its next
  // Init.
  return other.CrossPromoGameInstalled || other.LastCrossPromoMenuShowDay >= CTime::GetDay();
}

void CUiArenaTriggerCrossPromo::OnArenaEnter(int level) {
  if (config == nullptr || playerDataManager == nullptr || level < config->RequiredLevel()) return;
  const CPlayerDataProgress& progress = playerDataManager->Progress();
  // Widened before subtracting, so the difference cannot overflow. With 12 victories at Init and
  // 15 now, this gives 3.
  const std::int64_t victories = static_cast<std::int64_t>(progress.VictoryCount) - victoryCountAtGameStarted;
  const std::int64_t defeats = static_cast<std::int64_t>(progress.DefeatCount) - lossCountAtGameStarted;
  // Victories and defeats are not added together: with three levels required, two of each open
  // nothing, but three of either do.
  if (victories >= config->LevelsToComplete() || defeats >= config->LevelsToComplete()) {
    if (openCrossPromo) openCrossPromo();
  }
}

// ---- rate us ---------------------------------------------------------------------------------

CUiArenaTriggerRateUs::CUiArenaTriggerRateUs() {
  // The store's review flow, run by the system review dialog beside this trigger.
  showNativeRateUs = [this](NativeReviewAnswer answer) {
    // The dialog component is reused once added, so repeated prompts do not pile up components on
    // this object.
    auto* dialog = gameObject().GetComponent<ZuvoEngine::CNativeRateUsDialog>();
    if (dialog == nullptr) dialog = gameObject().AddComponent<ZuvoEngine::CNativeRateUsDialog>();
    dialog->TryShow(std::move(answer));
  };
}

void CUiArenaTriggerRateUs::Init(CArena* /*arena*/) {
  TakeRoots();
  if (const platform::Ref<CMenuManager> menus = GameMenus(); menus.Get() != nullptr && !openRateUsMenu) {
    openRateUsMenu = [menus] {
      if (CMenuManager* manager = menus.Get()) manager->OpenRateUsMenu();
    };
  }
  if (rateUsCfg == nullptr && resources != nullptr) rateUsCfg = resources->RateUsCfg();
  if (remoteValues == nullptr) remoteValues = &gameRootRemoteValues;
}

bool CUiArenaTriggerRateUs::DeactivateTrigger() {
  return playerDataManager != nullptr && playerDataManager->Other().RateUsDone;
}

void CUiArenaTriggerRateUs::OnArenaEnter(int level) {
  if (rateUsCfg == nullptr || playerDataManager == nullptr) return;
  if (playerDataManager->Other().RateUsSeen()) return;
  // The fallback covers an entry that comes before Init has set remoteValues.
  const IRemoteValues& remote = remoteValues != nullptr ? *remoteValues : gameRootRemoteValues;
  // The game's own menu has precedence. The native prompt is considered only when that menu is not
  // due, so one entry brings at most one of them.
  if (rateUsCfg->ShouldShowOurRateUs(level, remote)) {
    if (openRateUsMenu) openRateUsMenu();
    return;
  }
  if (!rateUsCfg->ShouldShowNativeRateUs(level, remote) || !showNativeRateUs) return;
  // The answer may come after the arena is gone: it is taken only while this trigger stands.
  platform::Ref<CUiArenaTriggerRateUs> self(this);
  showNativeRateUs([self](std::optional<bool> answer) {
    if (CUiArenaTriggerRateUs* trigger = self.Get()) trigger->OnNativeAnswer(answer);
  });
}

// No answer records nothing. A false answer is reported to analytics but does not call
// SetRateUsSeen, so it does not stop later prompts here; a true answer does both.
void CUiArenaTriggerRateUs::OnNativeAnswer(std::optional<bool> answer) {
  if (!answer) return;
  if (*answer && playerDataManager != nullptr) playerDataManager->Other().SetRateUsSeen();
  CAnalytics::RateUs(true, *answer);
}

}  // namespace Cobaltfern
