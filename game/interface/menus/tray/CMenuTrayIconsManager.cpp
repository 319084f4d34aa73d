/*
 * Keeps the arena screen's feature icons stacked and up to date. Init fills in the two manager
 * pointers before it sets up the icons, because each icon reads player data and opens menus
 * through the tray manager it is handed. InitData repaints and starts listening for closing menus;
 * Repaint asks each icon whether it shows and places those that do. Release and OnDestroyed both
 * end the listening through StopListening, whose second run finds nothing left to remove.
 */
#include "game/interface/menus/tray/CMenuTrayIconsManager.h"

#include "game/core/CBaseGame.h"
#include "game/core/CConfigSingleAssets.h"
#include "game/core/CGameController.h"
#include "game/core/CPlayerDataManager.h"
#include "game/core/CPlayerDataOther.h"
#include "game/core/CPlayerDataProgress.h"
#include "game/core/CResources.h"
#include "game/core/CTime.h"
#include "game/interface/buttons/CButtonOnClickAction.h"
#include "game/core/GameSound.h"
#include "game/interface/menus/CMenuManager.h"
#include "game/interface/menus/arena/CMenuArena.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {

// ---- CMenuTrayIconBase

void CMenuTrayIconBase::Init(CMenuTrayIconsManager* manager) {
  trayIconsManager = manager;
  gObj = &gameObject();
  rectTransform = gameObject().GetComponent<platform::ui::RectTransform>();
  // OnClick is virtual, so a press reaches the derived icon's override and not just the sound
  // here.
  if (CButtonOnClickAction* action = button.Get()) action->AddAction([this] { OnClick(); });
}

void CMenuTrayIconBase::Repaint(bool visible) {
  if (gObj != nullptr) gObj->SetActive(visible);
}

void CMenuTrayIconBase::OnClick() { PlaySound(EAudio::Click); }

void CMenuTrayIconBase::SetAnchoredPosition(glm::vec2 position) {
  if (rectTransform != nullptr) rectTransform->SetAnchoredPosition(position);
}

// ---- CMenuTrayIconCrossPromo

void CMenuTrayIconCrossPromo::Init(CMenuTrayIconsManager* manager) {
  CMenuTrayIconBase::Init(manager);
  if (crossPromoCfg == nullptr && !CBaseGame::IsNull()) {
    if (const CResources* resources = CBaseGame::Instance()->Resources()) crossPromoCfg = resources->CrossPromo();
  }
}

bool CMenuTrayIconCrossPromo::IsVisible() {
  CPlayerDataManager* data = trayIconsManager != nullptr ? trayIconsManager->PlayerDataManager : nullptr;
  if (crossPromoCfg == nullptr || data == nullptr) return false;
  // The level test is inclusive: with a required level of 5 the icon is hidden at 4 and shows at
  // 5, unless the promoted game is installed.
  return data->Progress().Level >= crossPromoCfg->RequiredLevel() && !data->Other().CrossPromoGameInstalled;
}

void CMenuTrayIconCrossPromo::OnClick() {
  CMenuTrayIconBase::OnClick();
  if (CMenuManager* menus = trayIconsManager != nullptr ? trayIconsManager->MenuManager : nullptr) menus->OpenCrossPromo();
}

bool CMenuTrayIconCrossPromo::PlayerSeenPromoToday() const {
  CPlayerDataManager* data = trayIconsManager != nullptr ? trayIconsManager->PlayerDataManager : nullptr;
  // A saved day later than today also counts as seen, so a clock set back from day 20 to day 19
  // does not make the promo look unseen.
  return data != nullptr && data->Other().LastCrossPromoMenuShowDay >= CTime::GetDay();
}

// ---- CMenuTrayIconsManager

void CMenuTrayIconsManager::Init(CMenuArena* pMenu) {
  CMenuArenaComponent::Init(pMenu);
  if (!CGameController::IsNull() && (MenuManager == nullptr || PlayerDataManager == nullptr)) {
    CGameController* game = CGameController::Instance();
    gameRoot = game;
    // Recorded so that RootAlive checks the root only when a pointer came from it; pointers set
    // from outside do not depend on it.
    fromRoot = true;
    if (MenuManager == nullptr) MenuManager = game->MenuManager();
    if (PlayerDataManager == nullptr) PlayerDataManager = game->PlayerDataManager();
  }
  for (CMenuTrayIconBase* icon : trayIcons) {
    if (icon != nullptr) icon->Init(this);
  }
}

bool CMenuTrayIconsManager::RootAlive() const { return !fromRoot || gameRoot.Get() != nullptr; }

void CMenuTrayIconsManager::InitData() {
  Repaint();
  // InitData runs at every opening, so without the flag the same listener would be added again
  // each time.
  if (MenuManager != nullptr && !listening) {
    MenuManager->OnMenuCloseStartCallback.AddListener({this, &CMenuTrayIconsManager::OnMenuClosed});
    listening = true;
  }
}

void CMenuTrayIconsManager::Release() {
  for (CMenuTrayIconBase* icon : trayIcons) {
    if (icon != nullptr) icon->Release();
  }
  StopListening();
}

void CMenuTrayIconsManager::StopListening() {
  // When the game root is gone, the menu manager taken from it may be gone too, so the pointer is
  // not touched and only the flag is cleared.
  if (listening && MenuManager != nullptr && RootAlive()) {
    MenuManager->OnMenuCloseStartCallback.RemoveListener({this, &CMenuTrayIconsManager::OnMenuClosed});
  }
  listening = false;
}

void CMenuTrayIconsManager::OnDestroyed() { StopListening(); }

void CMenuTrayIconsManager::OnMenuClosed(ZuvoEngine::CMenuBase* closing) {
  // The arena menu's own closing needs no repaint, as InitData repaints when it opens again.
  if (closing != nullptr && closing == static_cast<ZuvoEngine::CMenuBase*>(menu)) return;
  Repaint();
}

void CMenuTrayIconsManager::Refresh() {
  if (MenuManager != nullptr && MenuManager->OpenedMenus().size() >= RefreshMenuLimit) return;
  Repaint();
}

void CMenuTrayIconsManager::Repaint() {
  const glm::vec2 start = startPosition.Get() != nullptr ? startPosition->anchoredPosition() : glm::vec2(0.0f);
  float y = start.y;
  for (CMenuTrayIconBase* icon : trayIcons) {
    if (icon == nullptr) continue;
    const bool visible = icon->IsVisible();
    icon->Repaint(visible);
    if (!visible) continue;
    icon->SetAnchoredPosition(glm::vec2(start.x, y));
    // Only a shown icon moves y on. From y = -192 with a step of 120, the second shown icon lands
    // at -312 even if a hidden one stands between them in the list.
    y -= posOffsetY;
  }
}

}  // namespace Cobaltfern
