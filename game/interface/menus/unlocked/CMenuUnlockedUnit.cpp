/*
 * Runs the unlocked-unit screen from set-up to teardown: Init gathers the child parts, InitData
 * hands them the unit, and a release over the content queues the close. Taps are listened for from
 * the end of opening to the start of closing, while the parts are released only when closing ends.
 */
#include "game/interface/menus/unlocked/CMenuUnlockedUnit.h"

#include "game/core/CGameController.h"
#include "game/interface/menus/CMenuManager.h"
#include "game/interface/menus/unlocked/IMenuUnlockedUnitComponent.h"
#include "game/interface/renderer/CUiRenderer.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {

ZuvoEngine::CMenuBase* CMenuUnlockedUnit::Init(ZuvoEngine::CMenuManagerBase* pManager) {
  if (!CGameController::IsNull()) {
    CGameController* root = CGameController::Instance();
    if (imageRenderer == nullptr) imageRenderer = root->UiRenderer();
    if (inputController == nullptr) inputController = root->InputController();
  }
  // Emptied first, so a repeated Init doesn't list a part twice.
  components.clear();
  for (platform::Component* component : gameObject().GetComponentsInChildren<platform::Component>(true)) {
    if (auto* part = dynamic_cast<IMenuUnlockedUnitComponent*>(component)) components.push_back(part);
  }
  for (IMenuUnlockedUnitComponent* part : components) part->Init(this);
  return CMenuCobaltfern::Init(pManager);
}

void CMenuUnlockedUnit::InitData(EUnit pUnit) {
  unit = pUnit;
  for (IMenuUnlockedUnitComponent* part : components) part->InitData(pUnit);
  isProcessing = false;
}

void CMenuUnlockedUnit::MenuOpenEnd() {
  CMenuCobaltfern::MenuOpenEnd();
  if (inputController != nullptr && !listening) {
    inputController->AddKeyListener(EInputKey::LeftMouseButton, {this, &CMenuUnlockedUnit::OnInputChanged});
    listening = true;
  }
}

void CMenuUnlockedUnit::OnInputChanged(EInputKeyState state) {
  if (state != EInputKeyState::Up || isProcessing || inputController == nullptr) return;
  platform::ui::RectTransform* area = content.Get();
  if (area == nullptr) return;
  const platform::Rect r = area->ScreenRect();
  if (!inputController->IsPointerCollision(glm::vec4(r.x, r.y, r.width, r.height))) return;
  // Set before the close is queued, so further releases stop at the first check until InitData
  // clears it.
  isProcessing = true;
  QueuCloseThisMenu();
}

void CMenuUnlockedUnit::MenuCloseStart() {
  CMenuCobaltfern::MenuCloseStart();
  StopListening();
  if (imageRenderer != nullptr) imageRenderer->Hide();
  if (auto* menus = dynamic_cast<CMenuManager*>(Manager())) menus->OpenArena();
}

void CMenuUnlockedUnit::MenuCloseEnd() {
  for (IMenuUnlockedUnitComponent* part : components) part->Release();
  CMenuCobaltfern::MenuCloseEnd();
}

void CMenuUnlockedUnit::OnDestroyed() {
  CMenuCobaltfern::OnDestroyed();
  StopListening();
}

void CMenuUnlockedUnit::StopListening() {
  if (!listening) return;
  // Cleared before the removal, so when OnDestroyed follows MenuCloseStart its second call returns
  // early.
  listening = false;
  // The input controller may have come from the game controller, so once that is gone the pointer
  // is left alone.
  if (inputController != nullptr && !CGameController::IsNull()) {
    inputController->RemoveKeyListener(EInputKey::LeftMouseButton, {this, &CMenuUnlockedUnit::OnInputChanged});
  }
}

}  // namespace Cobaltfern
