#pragma once
// A menu part that closes a menu when the player taps outside the part's rectangle.

#include "engine/presentation/menu/IMenuPart.h"
#include "game/interface/menus/EMenuId.h"
#include "platform/core/Component.h"

namespace platform::ui {
class RectTransform;
}

namespace Cobaltfern {

class CMenuCobaltfern;
enum class EInputKeyState : std::int32_t;

class CMenuTryCloseOnClick : public platform::Component,
                             public ZuvoEngine::IMenuPartInit,
                             public ZuvoEngine::IMenuPartOpenEnd,
                             public ZuvoEngine::IMenuPartCloseStart {
 public:
  EMenuId menuToClose = EMenuId::None;

  void InitMenuPart() override;
  void OnMenuOpenEnd() override;
  void OnMenuCloseStart() override;
  // The left button's state; on its release outside the rectangle, the menu closes.
  void OnLeftMouse(EInputKeyState state);

 protected:
  void OnDestroyed() override;

 private:
  void StopListening();

  platform::ui::RectTransform* rectTransform = nullptr;
  CMenuCobaltfern* parentMenu = nullptr;
  bool listening = false;
};

}  // namespace Cobaltfern
