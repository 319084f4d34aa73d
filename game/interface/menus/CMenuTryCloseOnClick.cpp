/*
 * Closes a chosen menu when the left mouse button is released outside this object's rectangle. It
 * listens only from the end of the menu's opening to the start of its closing, with one flag
 * pairing each added listener with its removal.
 */
#include "game/interface/menus/CMenuTryCloseOnClick.h"

#include "game/arena/input/CInputController.h"
#include "game/core/GameSound.h"
#include "game/core/CGameController.h"
#include "game/interface/menus/CMenuCobaltfern.h"
#include "game/interface/menus/CMenuManager.h"
#include "platform/ui/RectTransform.h"

namespace Cobaltfern {
namespace {

CInputController* Input() {
  return CGameController::IsNull() ? nullptr : CGameController::Instance()->InputController();
}

}  // namespace

void CMenuTryCloseOnClick::InitMenuPart() {
  rectTransform = gameObject().GetComponent<platform::ui::RectTransform>();
  // Walks up from the parent and stops at the nearest menu; finding none leaves it null, and the
  // animation check is then skipped.
  for (platform::Transform* t = transform().parent(); t != nullptr && parentMenu == nullptr; t = t->parent()) {
    parentMenu = t->gameObject().GetComponent<CMenuCobaltfern>();
  }
}

void CMenuTryCloseOnClick::OnMenuOpenEnd() {
  if (listening) return;
  if (CInputController* input = Input()) {
    input->AddKeyListener(EInputKey::LeftMouseButton, {this, &CMenuTryCloseOnClick::OnLeftMouse});
    listening = true;
  }
}

void CMenuTryCloseOnClick::OnMenuCloseStart() { StopListening(); }

void CMenuTryCloseOnClick::OnDestroyed() { StopListening(); }

void CMenuTryCloseOnClick::StopListening() {
  if (!listening) return;
  // Cleared first, so the destroy call after a normal close finds nothing left to remove.
  listening = false;
  if (CInputController* input = Input()) {
    input->RemoveKeyListener(EInputKey::LeftMouseButton, {this, &CMenuTryCloseOnClick::OnLeftMouse});
  }
}

void CMenuTryCloseOnClick::OnLeftMouse(EInputKeyState state) {
  // Acts on the release, so one click is handled once.
  if (state != EInputKeyState::Up) return;
  CInputController* input = Input();
  if (input == nullptr) return;
  if (rectTransform != nullptr) {
    const platform::Rect r = rectTransform->ScreenRect();
    if (input->IsPointerCollision(glm::vec4(r.x, r.y, r.width, r.height))) return;
  }
  // A menu still waiting for an animation ignores the click; it is not remembered for later.
  if (parentMenu != nullptr && parentMenu->WaitingForAnimation()) return;
  if (CMenuManager* manager = CGameController::Instance()->MenuManager()) manager->CloseMenu(ToId(menuToClose));
  PlaySound(EAudio::Click);
}

}  // namespace Cobaltfern
