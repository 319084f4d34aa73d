/*
 * Fills the banner's text from the stored level as the menu starts to open; a level stored after
 * that does not reach the screen until the next opening.
 */
#include "game/interface/menus/offers/CMenuBossIncoming.h"

#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/interface/menus/offers/OfferTexts.h"
#include "platform/core/Log.h"

namespace Cobaltfern {

void CMenuBossIncomingText::SetLevel(int level) {
  text.SetValue(OfferTexts::Localized(bossIncomingLevelTranslationKey, level));
}

ZuvoEngine::CMenuBase* CMenuBossIncoming::Init(ZuvoEngine::CMenuManagerBase* pManager) {
  if (CMenuBossIncomingText* label = text.Get()) label->Init();
  return CMenuCobaltfern::Init(pManager);
}

void CMenuBossIncoming::MenuOpenStart() {
  CMenuCobaltfern::MenuOpenStart();
  if (CMenuBossIncomingText* label = text.Get()) label->SetLevel(bossIncomingLevel);
  platform::Log::Info("Boss warning: level {}", bossIncomingLevel);
  // Without a game controller or player data the banner still shows, but nothing is recorded as
  // seen.
  if (!CGameController::IsNull()) {
    if (CPlayerDataManager* data = CGameController::Instance()->PlayerDataManager()) data->Other().SetBossIsComingSeen();
  }
}

}  // namespace Cobaltfern
